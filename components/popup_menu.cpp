#include "components/popup_menu.h"

#include <algorithm>

TPopupMenu::~TPopupMenu() {
  for (TMenuItem* item : items_) item->RemoveFreeNotification(*this);
}

void TPopupMenu::Add(TMenuItem& item) {
  if (std::ranges::find(items_, &item) != items_.end()) return;
  items_.push_back(&item);
  item.FreeNotification(*this);
}

void TPopupMenu::Notification(TComponent& dying) {
  std::erase(items_, &dying);
}

void TMenuItem::Click() {
  if (OnClick) OnClick();
}

const TTypeInfo ShortCutType{"TShortCut", {}, {}, 0, 65535};

namespace {

const TPropertyInfo MenuItemProperties[] = {
    {"Name",
     TPropertyKind::Text,
     &TextType,
     {},
     NeverStored,
     Text<&TComponent::Name, &TComponent::SetName>()},
    {"Tag", TPropertyKind::Integer, &IntegerType, 0, nullptr,
     Ordinal<&TComponent::Tag, &TComponent::SetTag>()},
    {"Caption",
     TPropertyKind::Text,
     &TextType,
     {},
     nullptr,
     Text<&TMenuItem::Caption, &TMenuItem::SetCaption>()},
    {"ShortCut", TPropertyKind::Integer, &ShortCutType, 0, nullptr,
     Ordinal<&TMenuItem::ShortCut, &TMenuItem::SetShortCut>()},
    {"OnClick", TPropertyKind::Event, nullptr, {}, nullptr, TEventAccess{}},
};

}  // namespace

std::span<const TPropertyInfo> TMenuItem::PublishedProperties() const {
  return MenuItemProperties;
}
