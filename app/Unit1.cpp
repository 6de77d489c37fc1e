#include "app/Unit1.h"

#include <string_view>
#include <utility>

#include "app/form1_accessibility.h"
#include "persistence/file_system.h"
#include "preview/preview_load.h"

namespace {

constexpr std::string_view DefaultPageTemplate[] = {
    "<html>",         "<head>",     "<title></title>", "<script type=\"text/javascript\">",
    "alert(\"Hi\");", "</script>",  "</head>",         "<body>",
    "Brambleby<hr/>", "Edit -> F5", "</body>",         "</html>",
};

constexpr char HintCaption[] = "编辑代码后用 F5 刷新显示";

constexpr int F5 = 116;

}  // namespace

TForm1::TForm1(TComponent* owner, TStateFilePath stateFilePath)
    : TForm(owner),
      window_(*this),
      popupMenuView_(window_.Layout()),
      stateFilePath_(std::move(stateFilePath)) {
  CreateComponents();
  stateFile_ = std::make_unique<TStateFileKeeper>(*Memo1, editControl_, stateFilePath_);
  editControl_.OnShortCut = [this](int shortCut) {
    return ClickShortCut(Memo1->PopupMenu(), shortCut);
  };
  editControl_.OnContextPopup = [this](double x, double y) {
    if (!Memo1->PopupMenu()) return false;
    popupMenuView_.Popup(*Memo1->PopupMenu(), editControl_.View(), x, y);
    return true;
  };
  window_.OnClose = [this](TCloseAction& action) { FormClose(this, action); };
  keyboard_.emplace(*this);
  NameForScreenReaders(*this);
}

// The window's components in their stacking order, with the values the window is designed with.
void TForm1::CreateComponents() {
  SetName("Form1");
  SetBounds(0, 0, 531, 303);
  SetCaption("Form1");
  SetColor(clBtnFace);

  Splitter1 = new TSplitter(this);
  Splitter1->SetName("Splitter1");
  Splitter1->SetParent(this);
  Splitter1->SetBounds(289, 0, 3, 303);
  Splitter1->SetMinSize(1);

  Memo1 = new TMemo(this, editControl_);
  Memo1->SetName("Memo1");
  Memo1->SetParent(this);
  Memo1->SetBounds(0, 0, 289, 303);
  Memo1->SetAlign(alLeft);
  Memo1->Lines().Add("Memo1");
  Memo1->SetTabOrder(0);

  Panel1 = new TPanel(this);
  Panel1->SetName("Panel1");
  Panel1->SetParent(this);
  Panel1->SetBounds(292, 0, 239, 303);
  Panel1->SetAlign(alClient);
  Panel1->SetTabOrder(1);

  WebBrowser1 = new TWebBrowser(this);
  WebBrowser1->SetName("WebBrowser1");
  WebBrowser1->SetParent(Panel1);
  WebBrowser1->SetBounds(0, 0, 239, 303);
  WebBrowser1->SetAlign(alClient);
  WebBrowser1->SetTabOrder(0);

  PopupMenu1 = new TPopupMenu(this);
  PopupMenu1->SetName("PopupMenu1");
  N1 = new TMenuItem(this);
  N1->SetName("N1");
  N1->SetCaption("刷新");
  N1->SetShortCut(F5);
  N1->OnClick = [this] { N1Click(N1); };
  PopupMenu1->Add(*N1);
  Memo1->SetPopupMenu(PopupMenu1);

  window_.Layout().Add(*Splitter1, Splitter1->Widget());
  window_.Layout().Add(*Memo1, editControl_.Widget());
  window_.Layout().Add(*Panel1, Panel1->Widget());
  Panel1->Layout().Add(*WebBrowser1, WebBrowser1->Widget());
}

void TForm1::FormCreate(TComponent*) {
  SetCaption("Brambleby");
  window_.SetPosition(poDesktopCenter);
  WebBrowser1->Navigate("about:blank");
  Memo1->SetScrollBars(ssBoth);
  Memo1->Font().SetName("Verdana");
  Memo1->Font().SetSize(10);
  Memo1->Font().SetColor(clMaroon);
  const std::string path = stateFilePath_();
  if (IsExistingFile(path)) {
    stateFile_->SetUnread(true);
    stateFile_->SetUnread(!ReadEditorStateFile(path, *Memo1));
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
  LoadPreview(WebBrowser1->View(), Memo1->Text());
}

void TForm1::Show() {
  window_.Show(editControl_.View());
}
