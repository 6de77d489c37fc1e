#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/form1_commands.h"
#include "app/form1_split.h"
#include "app/state_file_keeper.h"
#include "components/form.h"
#include "components/memo.h"
#include "components/popup_menu.h"
#include "persistence/editor_state_file.h"
#include "preview/web_browser.h"
#include "widgets/editor/gtk_edit_control.h"
#include "widgets/editor/search_bar.h"
#include "widgets/editor/write_failure_bar.h"
#include "widgets/form_window.h"
#include "widgets/panel.h"
#include "widgets/popup_menu_view.h"
#include "widgets/splitter.h"

// The main window: the editor on the left, the splitter at its right edge, the preview panel
// taking the rest. It owns its six components.
class TForm1 : public TForm {
 public:
  // Where the editor is kept between runs, asked once, as the window is built: every read and
  // write keeps to that file. The window tests point it into a folder of their own.
  using TStateFilePath = std::function<std::string()>;
  explicit TForm1(TComponent* owner, TStateFilePath stateFilePath = EditorStateFilePath);

  const char* ClassName() const override { return "TForm1"; }

  TPanel* Panel1;
  TMemo* Memo1;
  TSplitter* Splitter1;
  TWebBrowser* WebBrowser1;
  TPopupMenu* PopupMenu1;
  TMenuItem* N1;

  void FormCreate(TComponent* sender);
  void FormClose(TComponent* sender, TCloseAction& action);
  void N1Click(TComponent* sender);

  TFormWindow& Window() { return window_; }
  TGtkEditControl& EditControl() { return editControl_; }
  TPopupMenuView& PopupMenuView() { return popupMenuView_; }
  TStateFileKeeper& StateFile() { return *stateFile_; }
  // The bar over the editor while its background writes fail.
  TWriteFailureBar& StateFileBar() { return stateFileBar_; }
  // The bar over the editor that finds and replaces.
  TSearchBar& SearchBar() { return searchBar_; }
  // Shows the window, the keyboard focus in the editor.
  void Show();

 private:
  void CreateComponents();
  void ShowTemplate();

  // These go before the components, which the base class frees: the window's layout lets go of
  // every widget first, and the memo does not touch its control when it goes.
  TGtkEditControl editControl_;
  TWriteFailureBar stateFileBar_;
  TSearchBar searchBar_{editControl_.View()};
  TFormWindow window_;
  TPopupMenuView popupMenuView_;
  const std::string stateFilePath_;
  std::optional<TForm1Commands> commands_;
  std::optional<TForm1Split> split_;
  std::unique_ptr<TStateFileKeeper> stateFile_;
};
