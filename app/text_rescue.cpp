/*
 * Turns both outcomes of the rescue write into a sentence: an exception from it is described in
 * the returned text, not passed on.
 */
#include "app/text_rescue.h"

#include <exception>

#include "app/error_box.h"
#include "persistence/rescue_file.h"

std::string RescueEditorText(std::string_view text) {
  try {
    return "The editor's text is kept in \"" + WriteRescueFile("brambleby", text) + "\".";
  } catch (...) {
    return "The editor's text could not be kept elsewhere either: " +
           StandardErrorText(DescribeError(std::current_exception()).message);
  }
}
