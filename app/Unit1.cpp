#include "app/Unit1.h"

#include <exception>
#include <string_view>

#include "app/error_box.h"
#include "app/form1_accessibility.h"
#include "app/form1_design.h"
#include "app/text_rescue.h"
#include "persistence/file_system.h"
#include "preview/page_origin.h"
#include "preview/preview_load.h"

namespace {

constexpr char HintCaption[] = "编辑代码后用 F5 刷新显示";

}  // namespace

TForm1::TForm1(TComponent* owner, TStateFilePath stateFilePath)
    : TForm(owner),
      window_(*this),
      popupMenuView_(window_.Layout()),
      stateFilePath_(stateFilePath()) {
  editControl_.ColourOnceDrawn();
  CreateComponents();
  split_.emplace(*this);
  stateFile_ = std::make_unique<TStateFileKeeper>(*Memo1, editControl_, stateFilePath_);
  stateFile_->OnBackgroundWriteFailed = [this](const std::string& failure) {
    stateFileBar_.ShowFailure(failure);
  };
  stateFile_->OnWritten = [this] { stateFileBar_.Clear(); };
  editControl_.OnContextPopup = [this](double x, double y) {
    if (!Memo1->PopupMenu()) return false;
    popupMenuView_.Popup(*Memo1->PopupMenu(), editControl_.View(), x, y);
    return true;
  };
  window_.OnClose = [this](TCloseAction& action) {
    try {
      FormClose(this, action);
    } catch (...) {
      // The window stays open for another try; meanwhile the text is kept where the box says.
      action = caNone;
      ShowStandardErrorBox(std::current_exception(), RescueEditorText(Memo1->Text()));
    }
  };
  WebBrowser1->Console().OnChooseLine = [this](int line) {
    editControl_.PlaceCaretOnLine(line - 1);
  };
  commands_.emplace(*this);
  NameForScreenReaders(*this);
}

// The window's components in their stacking order, with the values the window is designed with.
void TForm1::CreateComponents() {
  DesignForm1(*this);
  Splitter1 = new TSplitter(this);
  DesignControl(*Splitter1, *this, Splitter1Design);
  Splitter1->SetMinSize(Splitter1MinSize);
  Memo1 = new TMemo(this, editControl_);
  DesignControl(*Memo1, *this, Memo1Design);
  Panel1 = new TPanel(this);
  DesignControl(*Panel1, *this, Panel1Design);
  WebBrowser1 = new TWebBrowser(this);
  DesignControl(*WebBrowser1, *Panel1, WebBrowser1Design);
  PopupMenu1 = new TPopupMenu(this);
  N1 = new TMenuItem(this);
  DesignEditorAndMenu(*Memo1, *PopupMenu1, *N1);
  N1->OnClick = [this] { N1Click(N1); };

  window_.Layout().Add(*Splitter1, Splitter1->Widget());
  window_.Layout().Add(*Memo1, editControl_.Widget());
  window_.Layout().Add(*Panel1, Panel1->Widget());
  window_.Layout().AddBar(*Memo1, stateFileBar_);
  window_.Layout().AddBar(*Memo1, searchBar_);
  Panel1->Layout().Add(*WebBrowser1, WebBrowser1->Widget());
}

void TForm1::FormCreate(TComponent*) {
  SetCaption("Brambleby");
  window_.SetPosition(poDesktopCenter);
  // The empty page at the page's own origin: the refreshes' pages stand in the process started for
  // it, while a page of another origin (about:blank) would have the first refresh start another.
  WebBrowser1->Navigate(TPageOrigin::PageUri);
  GiveEditorItsLook(*Memo1);
  if (IsExistingFile(stateFilePath_)) {
    stateFile_->Read();
    return;
  }
  ShowTemplate();
}

void TForm1::ShowTemplate() {
  Memo1->Lines().Clear();
  for (std::string_view line : DefaultPageTemplate) Memo1->Lines().Add(line);
  SetCaption(HintCaption);
}

void TForm1::FormClose(TComponent*, TCloseAction&) {
  stateFile_->Write();
}

void TForm1::N1Click(TComponent*) {
  // An open dialog holds the page: answered as cancelled, the page can go on to take the new text.
  WebBrowser1->ScriptDialog().Dismiss();
  WebBrowser1->Console().Clear();
  LoadPreview(WebBrowser1->View(), Memo1->Text());
}

void TForm1::Show() {
  split_->Start();
  window_.Show(editControl_.View());
}
