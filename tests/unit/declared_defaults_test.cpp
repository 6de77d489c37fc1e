#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "components/form.h"
#include "components/memo.h"
#include "components/memory_edit_control.h"
#include "components/popup_menu.h"

namespace {

// Every row of `object`'s table that declares a default, and every row of the objects it holds:
// a fresh object must hold that default, or the writer would store a setting nobody made (and a
// reader would leave a different one where the row is missing).
void ExpectDeclaredDefaults(TPersistent& object, const std::string& path) {
  object.PublishedProperties().ForEach([&](const TPropertyInfo& row) {
    std::string name = path + "." + std::string(row.name);
    std::visit(
        [&](const auto& access) {
          using TAccess = std::remove_cvref_t<decltype(access)>;
          if constexpr (std::is_same_v<TAccess, TObjectAccess>) {
            ExpectDeclaredDefaults(access.get(object), name);
          } else if constexpr (std::is_same_v<TAccess, TIntegerAccess> ||
                               std::is_same_v<TAccess, TEnumerationAccess> ||
                               std::is_same_v<TAccess, TSetAccess>) {
            if (row.defaultValue) {
              EXPECT_EQ(static_cast<std::int64_t>(access.get(object)), *row.defaultValue) << name;
            }
          } else {
            EXPECT_FALSE(row.defaultValue) << name << ": only a number can have a default";
          }
        },
        row.access);
  });
}

// A fresh object of every class that publishes properties, none of them owned or parented.
struct FreshObjects {
  TMemoryEditControl editControl;
  TComponent component{nullptr};
  TPopupMenu popupMenu{nullptr};
  TMenuItem menuItem{nullptr};
  TControl control{nullptr};
  TForm form{nullptr};
  TMemo memo{nullptr, editControl};
  TFont font;
  TMargins margins;
  TSizeConstraints constraints;
};

TEST(DeclaredDefaults, AFreshObjectOfEveryClassHoldsEachDefaultItsRowsDeclare) {
  FreshObjects fresh;
  std::pair<const char*, TPersistent*> objects[] = {
      {"TComponent", &fresh.component},
      {"TPopupMenu", &fresh.popupMenu},
      {"TMenuItem", &fresh.menuItem},
      {"TControl", &fresh.control},
      {"TForm", &fresh.form},
      {"TMemo", &fresh.memo},
      {"TFont", &fresh.font},
      {"TMargins", &fresh.margins},
      {"TSizeConstraints", &fresh.constraints},
  };
  for (auto [what, object] : objects) ExpectDeclaredDefaults(*object, what);
}

}  // namespace
