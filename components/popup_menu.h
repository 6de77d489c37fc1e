#pragma once

#include <functional>
#include <string>
#include <vector>

#include "components/component.h"

class TMenuItem;

// A context menu: a list of items, each owned by whoever created it (the window).
class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* owner) : TComponent(owner) {}
  ~TPopupMenu() override;

  const char* ClassName() const override { return "TPopupMenu"; }

  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem* Items(int index) const { return items_.at(index); }
  void Add(TMenuItem& item);

 protected:
  void Notification(TComponent& dying) override;

 private:
  std::vector<TMenuItem*> items_;
};

// A menu item; its shortcut is a key code with the Shift (0x2000), Ctrl (0x4000) and Alt (0x8000)
// bits, so F5 alone is 116.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* owner);

  const char* ClassName() const override { return "TMenuItem"; }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  int ShortCut() const { return shortCut_; }
  void SetShortCut(int shortCut) { shortCut_ = shortCut; }

  std::function<void()> OnClick;
  // Runs OnClick, if any.
  void Click();

  const TPropertyTable& PublishedProperties() const override;

 private:
  std::string caption_;
  // Given its row's declared default by the constructor.
  int shortCut_{};
};

extern const TTypeInfo ShortCutType;
