/*
 * Keeps menus and items that do not own each other consistent: each side's death removes the link.
 */
#include "components/popup_menu.h"

#include <algorithm>

TPopupMenu::~TPopupMenu() {
  // Otherwise an item outliving the menu would later notify a destroyed object.
  for (TMenuItem* item : items_) item->RemoveFreeNotification(*this);
}

void TPopupMenu::Add(TMenuItem& item) {
  // Adding an item twice has no effect, so each is registered once.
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

// Leaves room for a key code with its modifier bits: Ctrl+F5 is 0x4000 + 116 = 16500.
const TTypeInfo ShortCutType{.min = 0, .max = 65535};

namespace {

const TPropertyInfo MenuItemRows[] = {
    {"Caption", {}, nullptr, Accessors<&TMenuItem::Caption, &TMenuItem::SetCaption>()},
    {"ShortCut", 0, nullptr,
     Accessors<&TMenuItem::ShortCut, &TMenuItem::SetShortCut>(ShortCutType)},
    {"OnClick", {}, nullptr, TEventAccess{}},
};

const TPropertyTable MenuItemProperties{MenuItemRows, &ComponentProperties};

}  // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {
  MenuItemProperties.SetDefaults(*this);
}

const TPropertyTable& TMenuItem::PublishedProperties() const {
  return MenuItemProperties;
}
