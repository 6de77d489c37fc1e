#pragma once

#include <string>
#include <string_view>

#include "components/component.h"
#include "components/edit_control.h"

// A list of lines. The editor's lines live in its edit control; this is the view on them.
class TStrings : public TPersistent {
 public:
  virtual int Count() const = 0;
  virtual std::string operator[](int index) const = 0;
  virtual void Clear() = 0;
  // Appends a line; afterwards the text ends with a line break.
  virtual void Add(std::string_view line) = 0;
  // Bracket many changes so that they are shown once; calls nest.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The whole text, lines separated by CR LF, in slices in order.
  virtual void VisitText(const TEditControl::TTextSlices& visit) const = 0;

  std::span<const TDefinedProperty> DefinedProperties() const override;
};

// Holds off the display while many lines change, also when a change fails part-way.
class TStringsUpdate {
 public:
  explicit TStringsUpdate(TStrings& strings) : strings_(strings) { strings_.BeginUpdate(); }
  ~TStringsUpdate() { strings_.EndUpdate(); }
  TStringsUpdate(const TStringsUpdate&) = delete;
  TStringsUpdate& operator=(const TStringsUpdate&) = delete;

 private:
  TStrings& strings_;
};
