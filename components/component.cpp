/*
 * Keeps two kinds of links between components: owner to owned, and mutual links between components
 * that want word of each other's destruction. The constructor enters a component in its owner's
 * list, and the destructor undoes both kinds, so neither list keeps a pointer to a dead component.
 * Names are checked against the owner's list before they are stored.
 */
#include "components/component.h"

#include <glib.h>

#include <algorithm>

#include "components/component_errors.h"
#include "components/same_text.h"

namespace {

// A letter or "_" first, then letters, digits or "_"; letters and digits in the Unicode sense.
bool IsValidIdentifier(const std::string& name) {
  const char* p = name.c_str();
  const char* end = p + name.size();
  bool first = true;
  while (p < end) {
    gunichar c = g_utf8_get_char_validated(p, end - p);
    // GLib returns -1 for malformed and -2 for cut-off UTF-8; an embedded NUL is refused too.
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) return false;
    bool ok = c == '_' || g_unichar_isalpha(c) || (!first && g_unichar_isdigit(c));
    if (!ok) return false;
    first = false;
    p = g_utf8_next_char(p);
  }
  // Still true only when the name was empty.
  return !first;
}

const TPropertyTable NoProperties{{}};

const TPropertyInfo ComponentRows[] = {
    {"Name", {}, NeverStored, Accessors<&TComponent::Name, &TComponent::SetName>()},
    {"Tag", 0, nullptr, Accessors<&TComponent::Tag, &TComponent::SetTag>()},
};

}  // namespace

const TPropertyTable ComponentProperties{ComponentRows};

const TPropertyTable& TPersistent::PublishedProperties() const {
  return NoProperties;
}

TComponent::TComponent(TComponent* owner) : owner_(owner) {
  ComponentProperties.SetDefaults(*this);
  if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
  // Derived parts are already gone here, so clients may use only the TComponent part of the dying
  // object. The list is moved out so that a client changing its links during Notification does not
  // disturb the loop.
  std::vector<TComponent*> clients = std::move(freeNotifies_);
  for (TComponent* client : clients) {
    client->Detach(client->freeNotifies_, *this);
    client->Notification(*this);
  }
  // Each owned component takes itself off the list as it goes.
  while (!components_.empty()) delete components_.back();
  // The owner's deletion loop relies on this removal to reach its end.
  if (owner_) owner_->Detach(owner_->components_, *this);
}

void TComponent::SetName(const std::string& name) {
  if (name == name_) return;
  if (!name.empty() && !IsValidIdentifier(name))
    throw EComponentError("''" + name + "'' is not a valid component name");
  if (!name.empty() && owner_) {
    TComponent* other = owner_->FindComponent(name);
    // Lookup ignores case, so this test lets a component go from "edit1" to "Edit1".
    if (other && other != this)
      throw EComponentError("A component named " + name + " already exists");
  }
  name_ = name;
}

TComponent* TComponent::FindComponent(std::string_view name) const {
  return FindByName(components_, name);
}

void TComponent::FreeNotification(TComponent& client) {
  // Links are made and removed on both sides together, so looking at one side is enough to refuse
  // a duplicate.
  if (&client == this || std::ranges::find(freeNotifies_, &client) != freeNotifies_.end()) return;
  freeNotifies_.push_back(&client);
  client.freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent& client) {
  Detach(freeNotifies_, client);
  client.Detach(client.freeNotifies_, *this);
}

void TComponent::BeginLoading() {
  loading_ = true;
}

void TComponent::Loaded() {
  loading_ = false;
}

void TComponent::GetChildren(const std::function<void(TComponent&)>&, const TComponent&) {}

const TPropertyTable& TComponent::PublishedProperties() const {
  return ComponentProperties;
}

void TComponent::Notification(TComponent&) {}

void TComponent::Detach(std::vector<TComponent*>& list, TComponent& member) {
  std::erase(list, &member);
}
