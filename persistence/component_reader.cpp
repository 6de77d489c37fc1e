#include "persistence/component_reader.h"

#include <memory>
#include <string>
#include <vector>

#include "components/class_registry.h"
#include "components/component.h"
#include "components/form.h"
#include "components/line_breaks.h"
#include "components/same_text.h"
#include "components/screen.h"
#include "components/strings.h"
#include "persistence/stream_errors.h"
#include "persistence/value_reader.h"

namespace {

// Child records nest (menu items hold menu items); deeper than this no stream of this program
// goes, and the limit keeps a crafted stream from exhausting the call stack.
constexpr int MaxChildDepth = 32;

// Lines are handed to the control in batches of about this size.
constexpr std::size_t LineBatchBytes = 64 * 1024;

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

constexpr std::uint8_t PrefixInherited = 1;
constexpr std::uint8_t PrefixChildPosition = 2;

// A value is read only for a property that can take it.
template <class TAccess>
auto SetterOf(const TAccess& access) {
  if (!access.set) throw EReadError("Property is read-only");
  return access.set;
}

const TPropertyInfo* FindProperty(const TPersistent& object, std::string_view name) {
  return object.PublishedProperties().Find(name);
}

const TDefinedProperty* FindDefined(const TPersistent& object, std::string_view name) {
  for (const TDefinedProperty& defined : object.DefinedProperties())
    if (SameText(defined.name, name)) return &defined;
  return nullptr;
}

// Follows a reference text from `from`: segments separated by ".", "-" or "->", each naming an
// owned component; "Owner" that names none stays where it is.
TComponent* FindNested(TComponent& from, std::string_view path) {
  TComponent* current = &from;
  std::size_t start = 0;
  while (true) {
    std::size_t end = path.find_first_of(".-", start);
    std::string_view segment =
        path.substr(start, end == std::string_view::npos ? end : end - start);
    if (TComponent* next = current->FindComponent(segment))
      current = next;
    else if (!SameText(segment, "Owner"))
      return nullptr;
    if (end == std::string_view::npos) return current;
    start = end + 1;
    if (path[end] == '-' && start < path.size() && path[start] == '>') ++start;
  }
}

// A reference waiting for the component it names.
struct TFixup {
  TPersistent* object;
  const TReferenceAccess* access;
  std::string text;

  void Set(TComponent* component) const {
    access->set(*object, component && access->accepts(*component) ? component : nullptr);
  }
};

// Puts U+FFFD for each NUL of `text` from `from` on; true if there was one. One pass over what
// follows the first NUL, however many there are (a damaged file may hold millions).
bool ReplaceNuls(std::string& text, std::size_t from) {
  std::size_t nul = text.find('\0', from);
  if (nul == std::string::npos) return false;
  std::string replaced(text, 0, nul);
  while (nul != std::string::npos) {
    replaced += ReplacementCharacter;
    const std::size_t next = text.find('\0', nul + 1);
    replaced.append(text, nul + 1, next == std::string::npos ? std::string::npos : next - nul - 1);
    nul = next;
  }
  text.swap(replaced);
  return true;
}

class TComponentReader {
 public:
  TComponentReader(TStream& stream, TComponent& root) : in_(stream), root_(root) {}

  // Whether a line held a character that had to be shown as another, or something was stored in
  // another form than the writer's.
  bool WrittenOtherwise() const { return writtenOtherwise_ || in_.WrittenOtherwise(); }

  void Read() {
    in_.ReadSignature();
    ReadPrefix();
    in_.ReadName();  // the class name: the root is what the caller gave
    ReadMarked(root_, [&] {
      root_.SetName(UniqueWindowName(in_.ReadName()));
      ReadBody(root_, 0);
      ResolveFromRoot();
    });
    ResolveFromWindows();
  }

 private:
  std::uint8_t ReadPrefix() {
    if (in_.PeekByte() < 0xF0) return 0;
    // The writer gives no component a prefix.
    writtenOtherwise_ = true;
    std::uint8_t flags = in_.ReadByte() & 0x0F;
    if (flags & PrefixChildPosition) in_.ReadInteger();
    return flags;
  }

  // The name itself, or the first of name_1, name_2, ... that no open window bears.
  std::string UniqueWindowName(const std::string& name) {
    if (name.empty()) return name;
    std::string unique = name;
    for (int i = 1; IsOtherWindow(Screen().FindForm(unique)); ++i)
      unique = name + "_" + std::to_string(i);
    return unique;
  }

  bool IsOtherWindow(const TForm* form) const {
    return form && static_cast<const TComponent*>(form) != &root_;
  }

  void ReadBody(TComponent& component, int depth) {
    while (!in_.EndOfList()) ReadProperty(component);
    while (!in_.EndOfList()) ReadChild(depth + 1);
  }

  void ReadChild(int depth) {
    if (depth > MaxChildDepth) throw EReadError(SInvalidImage);
    std::uint8_t flags = ReadPrefix();
    std::string className = in_.ReadName();
    std::string name = in_.ReadName();
    if (flags & PrefixInherited) {
      TComponent* existing = root_.FindComponent(name);
      if (!existing) throw EReadError("Ancestor for '" + name + "' not found");
      ReadChildBody(*existing, depth);
      return;
    }
    std::unique_ptr<TComponent> child(&CreateComponent(className, root_));
    child->SetName(name);
    ReadChildBody(*child, depth);
    child.release();  // owned by the root
  }

  void ReadChildBody(TComponent& child, int depth) {
    ReadMarked(child, [&] { ReadBody(child, depth); });
  }

  // Runs `read` with the component marked as loading and being read; both marks are cleared and
  // its end-of-loading step runs whether the read succeeds or fails.
  template <class Read>
  static void ReadMarked(TComponent& component, Read read) {
    component.BeginLoading();
    component.SetReading(true);
    try {
      read();
    } catch (...) {
      component.SetReading(false);
      component.Loaded();
      throw;
    }
    component.SetReading(false);
    component.Loaded();
  }

  void ReadProperty(TComponent& component) {
    std::string path = in_.ReadName();
    try {
      ApplyProperty(component, path);
    } catch (const Exception& error) {
      std::string owner = component.Name().empty() ? component.ClassName() : component.Name();
      throw EReadError("Error reading " + owner + "." + path + ": " + error.Message());
    }
  }

  void ApplyProperty(TComponent& component, const std::string& path) {
    TPersistent* object = &component;
    std::size_t start = 0;
    for (std::size_t dot; (dot = path.find('.', start)) != std::string::npos; start = dot + 1) {
      const TPropertyInfo* property = FindProperty(*object, path.substr(start, dot - start));
      if (!property) {
        if (const TDefinedProperty* defined = FindDefined(*object, path))
          return ReadDefined(*object, *defined);
        in_.SkipValue();
        throw EReadError("Property " + path + " does not exist");
      }
      const auto* holder = std::get_if<TObjectAccess>(&property->access);
      if (!holder) {
        in_.SkipValue();
        throw EReadError("Invalid property path");
      }
      object = &holder->get(*object);
    }
    std::string name = path.substr(start);
    if (const TPropertyInfo* property = FindProperty(*object, name))
      return ReadValue(*object, *property);
    if (const TDefinedProperty* defined = FindDefined(*object, name))
      return ReadDefined(*object, *defined);
    in_.SkipValue();
    throw EReadError("Property " + name + " does not exist");
  }

  void ReadValue(TPersistent& object, const TPropertyInfo& property) {
    std::visit([&](const auto& access) { Apply(object, access); }, property.access);
  }

  void Apply(TPersistent& object, const TIntegerAccess& access) {
    SetterOf(access)(object, ReadInteger(*access.type));
  }

  void Apply(TPersistent& object, const TEnumerationAccess& access) {
    const auto set = SetterOf(access);
    auto ordinal = access.type->OrdinalOf(in_.ReadIdent());
    if (!ordinal) throw EReadError(SInvalidPropertyValue);
    set(object, *ordinal);
  }

  void Apply(TPersistent& object, const TSetAccess& access) {
    SetterOf(access)(object, in_.ReadSet(*access.type));
  }

  void Apply(TPersistent& object, const TTextAccess& access) {
    SetterOf(access)(object, in_.ReadString());
  }

  // An object the holder streams as part of itself takes its values through paths; a value for
  // the object as a whole has nothing it could mean.
  void Apply(TPersistent&, const TObjectAccess&) { throw EReadError(SInvalidPropertyValue); }

  void Apply(TPersistent& object, const TReferenceAccess& access) {
    switch (in_.PeekTag()) {
      case TValueTag::Nil:
        in_.ReadTag();
        access.set(object, nullptr);
        return;
      case TValueTag::Collection:
        throw EReadError(SInvalidPropertyValue);
      default:
        fixups_.push_back({&object, &access, in_.ReadIdent()});
    }
  }

  // The root has no published methods, so only "no handler" can be applied.
  void Apply(TPersistent&, const TEventAccess&) {
    if (in_.PeekTag() == TValueTag::Nil) {
      in_.ReadTag();
      return;
    }
    in_.ReadIdent();
    throw EReadError(SInvalidPropertyValue);
  }

  std::int64_t ReadInteger(const TTypeInfo& type) {
    std::int64_t value;
    if (in_.PeekTag() == TValueTag::Ident) {
      in_.ReadTag();
      auto named = type.ValueOf(in_.ReadName());
      if (!named) throw EReadError(SInvalidPropertyValue);
      value = *named;
    } else {
      value = in_.ReadInteger();
    }
    if (value < type.min || value > type.max) throw EReadError(SInvalidPropertyValue);
    return value;
  }

  void ReadDefined(TPersistent& object, const TDefinedProperty& defined) {
    std::visit([&](const auto& access) { ApplyDefined(object, access); }, defined.access);
  }

  // A Boolean, as its tag alone.
  void ApplyDefined(TPersistent& object, const TEnumerationAccess& access) {
    access.set(object, in_.ReadBoolean());
  }

  void ApplyDefined(TPersistent& object, const TIntegerAccess& access) {
    access.set(object, in_.ReadInteger());
  }

  void ApplyDefined(TPersistent& object, const TPairAccess& access) {
    in_.ReadListBegin();
    int first = in_.ReadInteger();
    int second = in_.ReadInteger();
    in_.ReadListEnd();
    access.set(object, {first, second});
  }

  void ApplyDefined(TPersistent& object, const TLinesAccess& access) {
    TStrings& lines = access.get(object);
    in_.ReadListBegin();
    TStringsUpdate update(lines);
    lines.Clear();
    ReadLines(lines);
  }

  // Adds the lines of a list a batch at a time: lines joined by CR LF and added as one give the
  // same text as adding them one by one, at one append to the control instead of one a line. A
  // failure still adds the lines before the one that failed.
  void ReadLines(TStrings& lines) {
    std::string batch;  // whole lines, each followed by CR LF
    batch.reserve(LineBatchBytes);
    auto addBatch = [&] {
      if (batch.empty()) return;
      batch.resize(batch.size() - LineBreak.size());  // Add ends the last line itself
      lines.Add(batch);
      batch.clear();
    };
    std::size_t whole = 0;  // the bytes of `batch` that hold whole lines
    try {
      while (!in_.EndOfList()) {
        in_.ReadString(batch);
        if (ReplaceNuls(batch, whole)) writtenOtherwise_ = true;
        batch += LineBreak;
        if (batch.size() >= LineBatchBytes) addBatch();
        whole = batch.size();
      }
    } catch (...) {
      batch.resize(whole);
      addBatch();
      throw;
    }
    addBatch();
  }

  void ResolveFromRoot() {
    std::vector<TFixup> fixups = std::move(fixups_);
    for (TFixup& fixup : fixups) {
      TComponent* found = FindNested(root_, fixup.text);
      if (found && fixup.access->accepts(*found))
        fixup.Set(found);
      else if (fixup.text.find('.') != std::string::npos)
        waiting_.push_back(std::move(fixup));
      else
        fixup.Set(nullptr);
    }
  }

  // A reference whose window is not open (or is being read itself) stays unresolved: no later
  // read in this program could resolve it, so it is not kept beyond this one.
  void ResolveFromWindows() {
    for (const TFixup& fixup : waiting_) {
      std::size_t dot = fixup.text.find('.');
      TForm* window = Screen().FindForm(std::string_view(fixup.text).substr(0, dot));
      if (window && !window->Reading())
        fixup.Set(FindNested(*window, std::string_view(fixup.text).substr(dot + 1)));
    }
  }

  TValueReader in_;
  TComponent& root_;
  std::vector<TFixup> fixups_;
  std::vector<TFixup> waiting_;
  bool writtenOtherwise_ = false;
};

}  // namespace

TComponent& ReadComponentStream(TStream& stream, TComponent& root, bool* writtenOtherwise) {
  TComponentReader reader(stream, root);
  reader.Read();
  if (writtenOtherwise) *writtenOtherwise = reader.WrittenOtherwise();
  return root;
}
