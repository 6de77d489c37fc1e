#pragma once

#include <string_view>

#include "components/control.h"

class TForm;
class TMemo;
class TMenuItem;
class TPopupMenu;

// The window as it is designed, its form description: the names and values that its components
// are created with, and the page a first start shows. The program builds its window from these,
// and the tests their window without a screen.

// A control's name, bounds, alignment and place in the tab order.
struct TControlDesign {
  std::string_view name;
  int left, top, width, height;
  TAlign align;
  int tabOrder;
};

inline constexpr TControlDesign Splitter1Design{"Splitter1", 289, 0, 3, 303, alLeft, -1};
inline constexpr TControlDesign Memo1Design{"Memo1", 0, 0, 289, 303, alLeft, 0};
inline constexpr TControlDesign Panel1Design{"Panel1", 292, 0, 239, 303, alClient, 1};
inline constexpr TControlDesign WebBrowser1Design{"WebBrowser1", 0, 0, 239, 303, alClient, 0};
// The width at or below which the splitter snaps the editor to 0.
inline constexpr int Splitter1MinSize = 1;

// The form's name, client size, caption and colour; its font is a font's own default.
void DesignForm1(TForm& form);
// Gives `control` its name, its parent and the values of `design`.
void DesignControl(TControl& control, TControl& parent, const TControlDesign& design);
// The editor's line "Memo1", and its context menu `menu` with the one item `item`, "刷新" on F5.
void DesignEditorAndMenu(TMemo& memo, TPopupMenu& menu, TMenuItem& item);

// What the creation handler gives the editor before it looks for the state file: both scroll
// bars and a font of its own, dark red Verdana 10.
void GiveEditorItsLook(TMemo& memo);

// The page a first start shows, line by line.
inline constexpr std::string_view DefaultPageTemplate[] = {
    "<html>",         "<head>",     "<title></title>", "<script type=\"text/javascript\">",
    "alert(\"Hi\");", "</script>",  "</head>",         "<body>",
    "Brambleby<hr/>", "Edit -> F5", "</body>",         "</html>",
};
