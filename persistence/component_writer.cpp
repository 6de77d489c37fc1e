/*
 * Writes a component tree as a stream of records: class name, name, properties and then the
 * children, each child in the same form. Published properties come before the ones an object
 * defines for itself, and each goes by its kind of access to an overload that writes the value. An
 * overload for a published property settles whether a record is due before it writes the name, so
 * a skipped property leaves nothing behind. One value writer takes all the output, so the order of
 * the calls is the order in the stream.
 */
#include "persistence/component_writer.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "components/byte_scan.h"
#include "components/component.h"
#include "components/line_breaks.h"
#include "components/strings.h"
#include "persistence/stream_errors.h"
#include "persistence/value_writer.h"

namespace {

// How `root`'s stream names a component it refers to.
std::string ReferenceText(const TComponent& c, const TComponent& root) {
  // The tests run from the nearest relation outwards. With Edit1 owned by Panel1 and Panel1 by the
  // root, the owner is not the root itself, so the loop below climbs to it and the result is
  // "Panel1.Edit1". If the climb never meets the root, as under a separate Form2, the owner's name
  // alone goes in front: "Form2.Edit1".
  const TComponent* owner = c.Owner();
  if (owner == &root) return c.Name();
  if (&c == &root) return "Owner";
  if (owner && !owner->Name().empty() && !c.Name().empty()) {
    for (const TComponent* o = owner; o; o = o->Owner())
      if (o == &root) return ReferenceText(*owner, root) + "." + c.Name();
    return owner->Name() + "." + c.Name();
  }
  // Reached when there is no owner or the owner has no name: a Form2 that nobody owns becomes
  // "Form2.Owner".
  if (!c.Name().empty()) return c.Name() + ".Owner";
  return "";
}

class TComponentWriter {
 public:
  TComponentWriter(TStream& stream, TComponent& root) : out_(stream), root_(root) {}

  void Write() {
    out_.WriteSignature();
    WriteComponent(root_);
    // EditorStateFileHolds takes the stream's position right after the write as the end of the
    // data, so nothing may stay behind in the writer.
    out_.Flush();
  }

 private:
  void WriteComponent(TComponent& component) {
    out_.WriteName(component.ClassName());
    out_.WriteName(component.Name());
    WriteProperties(component, "");
    // This ends the properties and the second one below ends the children; a component without
    // either still gets both.
    out_.WriteListEnd();
    component.GetChildren([this](TComponent& child) { WriteComponent(child); }, root_);
    out_.WriteListEnd();
  }

  void WriteProperties(TPersistent& object, const std::string& prefix) {
    object.PublishedProperties().ForEach(
        [&](const TPropertyInfo& property) { WriteProperty(object, property, prefix); });
    for (const TDefinedProperty& defined : object.DefinedProperties())
      if (defined.hasData(object)) WriteDefined(object, defined, prefix);
  }

  void WriteProperty(TPersistent& object, const TPropertyInfo& property,
                     const std::string& prefix) {
    // A property without a `stored` test counts as stored.
    if (property.stored && !property.stored(object)) return;
    std::string path = prefix + std::string(property.name);
    std::visit([&](const auto& access) { WriteValue(object, property, path, access); },
               property.access);
  }

  // The value of an integer, enumeration or set, unless it is read-only or its declared default.
  template <class TAccess>
  static auto ValueToWrite(const TPersistent& object, const TPropertyInfo& property,
                           const TAccess& access) -> std::optional<decltype(access.get(object))> {
    if (!access.set) return std::nullopt;
    const auto value = access.get(object);
    if (property.defaultValue == value) return std::nullopt;
    return value;
  }

  void WriteValue(TPersistent& object, const TPropertyInfo& property, const std::string& path,
                  const TIntegerAccess& access) {
    const auto value = ValueToWrite(object, property, access);
    if (!value) return;
    out_.WriteName(path);
    // A value that the type has a name for is stored as that identifier, any other as a number.
    if (auto name = access.type->NameOf(*value))
      out_.WriteIdent(*name);
    else
      out_.WriteInteger(static_cast<std::int32_t>(*value));
  }

  void WriteValue(TPersistent& object, const TPropertyInfo& property, const std::string& path,
                  const TEnumerationAccess& access) {
    const auto value = ValueToWrite(object, property, access);
    if (!value) return;
    const std::span<const std::string_view> identifiers = access.type->identifiers;
    // Checked before the name goes out, so that a refused value leaves no name without its value.
    // With three identifiers, 0 to 2 pass, while -1 and 3 throw.
    if (*value < 0 || static_cast<std::size_t>(*value) >= identifiers.size())
      throw EWriteError(SWriteError);
    out_.WriteName(path);
    out_.WriteIdent(identifiers[static_cast<std::size_t>(*value)]);
  }

  void WriteValue(TPersistent& object, const TPropertyInfo& property, const std::string& path,
                  const TSetAccess& access) {
    const auto value = ValueToWrite(object, property, access);
    if (!value) return;
    out_.WriteName(path);
    out_.WriteSet(*value, *access.type);
  }

  void WriteValue(TPersistent& object, const TPropertyInfo&, const std::string& path,
                  const TTextAccess& access) {
    std::string value = access.get(object);
    if (!access.set || value.empty()) return;
    out_.WriteName(path);
    out_.WriteString(value);
  }

  void WriteValue(TPersistent& object, const TPropertyInfo&, const std::string& path,
                  const TObjectAccess& access) {
    // The object gets no record of its own: its properties are written flat under a dotted path,
    // such as "Font.Size".
    WriteProperties(access.get(object), path + ".");
  }

  void WriteValue(TPersistent& object, const TPropertyInfo&, const std::string& path,
                  const TReferenceAccess& access) {
    const TComponent* component = access.get(object);
    if (!component || component->Name().empty()) return;
    std::string text = ReferenceText(*component, root_);
    if (text.empty()) return;
    out_.WriteName(path);
    out_.WriteIdent(text);
  }

  // No handler can be found among the root's published methods (it has none), so no event is
  // written.
  void WriteValue(TPersistent&, const TPropertyInfo&, const std::string&, const TEventAccess&) {}

  void WriteDefined(TPersistent& object, const TDefinedProperty& defined,
                    const std::string& prefix) {
    // The caller has already asked `hasData`, so the name goes out at once and the overloads below
    // add the value alone.
    out_.WriteName(prefix + std::string(defined.name));
    std::visit([&](const auto& access) { WriteDefinedValue(object, access); }, defined.access);
  }

  // A Boolean, as its tag alone.
  void WriteDefinedValue(TPersistent& object, const TEnumerationAccess& access) {
    out_.WriteBoolean(access.get(object) != 0);
  }

  void WriteDefinedValue(TPersistent& object, const TIntegerAccess& access) {
    out_.WriteInteger(static_cast<std::int32_t>(access.get(object)));
  }

  void WriteDefinedValue(TPersistent& object, const TPairAccess& access) {
    auto [first, second] = access.get(object);
    out_.WriteListBegin();
    out_.WriteInteger(first);
    out_.WriteInteger(second);
    out_.WriteListEnd();
  }

  void WriteDefinedValue(TPersistent& object, const TLinesAccess& access) {
    // The text in slices rather than a copy of each line, or of the whole: its pieces between
    // CR LF are the lines that the control reports. A line that runs on into the next slice
    // is gathered first.
    TStrings& lines = access.get(object);
    // Counts the lines still to be written. "ab" CR LF "cd" in the slices "a" and "b" CR LF "cd"
    // starts at 2: "a" is gathered, "b" completes "ab" and leaves 1, and "cd" is gathered until
    // the visit is over.
    int left = lines.Count();
    std::string runsOn;
    out_.WriteListBegin();
    lines.VisitText([&](std::string_view slice) {
      for (; left > 0 && !slice.empty(); --left) {
        const TLineScan scan = ScanLine(slice);
        if (scan.length == slice.size()) {
          runsOn += slice;
          return;
        }
        const std::string_view line = slice.substr(0, scan.length);
        // Steps over the break as well, which must therefore lie whole within this slice.
        slice.remove_prefix(scan.length + LineBreak.size());
        if (runsOn.empty()) {
          out_.WriteString(line, scan.ascii);
        } else {
          // The scan saw only the part of the line in this slice, so its `ascii` cannot speak for
          // the gathered whole.
          out_.WriteString(runsOn += line);
          runsOn.clear();
        }
      }
    });
    // The last line has no break after it, so the loop never counts it off. An empty one is
    // written too, as an empty string.
    if (left > 0) out_.WriteString(runsOn);
    out_.WriteListEnd();
  }

  TValueWriter out_;
  TComponent& root_;
};

}  // namespace

void WriteComponentStream(TStream& stream, TComponent& root) {
  TComponentWriter(stream, root).Write();
}
