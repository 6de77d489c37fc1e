#pragma once

#include <string_view>
#include <vector>

class TForm;

// The application's open windows and the screen's resolution.
class TScreen {
 public:
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TForm* Forms(int index) const { return forms_.at(index); }
  // The open window of that name, found without regard to letter case, or null.
  TForm* FindForm(std::string_view name) const;

  // The display's pixels per inch (96 until the application measures it).
  int PixelsPerInch() const { return pixelsPerInch_; }
  void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

  void AddForm(TForm& form);
  void RemoveForm(TForm& form);

 private:
  std::vector<TForm*> forms_;
  int pixelsPerInch_ = 96;
};

TScreen& Screen();
