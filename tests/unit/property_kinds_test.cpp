#include <gtest/gtest.h>

#include "components/component.h"
#include "editor_fixture.h"
#include "persistence/component_reader.h"
#include "persistence/memory_stream.h"
#include "persistence/stream_errors.h"

namespace {

// A component with read-only properties and a reference to any component, which the editor does
// not have.
class TGauge : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TGauge"; }
  int Level() const { return level_; }
  void SetLevel(int level) { level_ = level; }
  int Serial() const { return 7; }
  std::string Label() const { return "gauge"; }
  TComponent* link = nullptr;

  const TPropertyTable& PublishedProperties() const override {
    static const TReferenceAccess linkAccess{
        [](const TPersistent& o) { return static_cast<const TGauge&>(o).link; },
        [](TPersistent& o, TComponent* c) { static_cast<TGauge&>(o).link = c; },
        [](const TComponent&) { return true; }};
    static const TPropertyInfo rows[] = {
        {"Level", {}, nullptr, Accessors<&TGauge::Level, &TGauge::SetLevel>()},
        {"Serial", {}, nullptr, Accessors<&TGauge::Serial>()},
        {"Label", {}, nullptr, Accessors<&TGauge::Label>()},
        {"Link", {}, nullptr, linkAccess},
    };
    static const TPropertyTable table{rows, &ComponentProperties};
    return table;
  }

 private:
  int level_ = 0;
};

std::string GaugeStream(const std::string& records) {
  return "TPF0" + Name("TGauge") + Name("Gauge1") + records + Bytes({0, 0});
}

// Values of the kinds that no property of the program holds: each is skipped whole, also inside a
// list, so that the error names the property and the read ends just after its value.
TEST(PropertyKinds, ValuesNoPropertyHoldsAreSkippedWhole) {
  const struct {
    const char* what;
    std::string value;
  } cases[] = {
      {"extended float", Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F})},
      // Its last two bytes read as a tag and a count would run past the end.
      {"extended float of 10 bytes", Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x0A, 0x40})},
      {"wide string", Bytes({0x12, 2, 0, 0, 0, 'a', 0, 'b', 0})},
      {"single float", Bytes({0x0F, 0, 0, 0x80, 0x3F})},
      {"currency", Bytes({0x10, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"date", Bytes({0x11, 1, 2, 3, 4, 5, 6, 7, 8})},
      {"64-bit integer", Bytes({0x13, 0, 0, 0, 0, 0, 1, 0, 0})},
      {"double float", Bytes({0x15, 0, 0, 0, 0, 0, 0, 0xE0, 0x3F})},
      {"binary", Bytes({0x0A, 2, 0, 0, 0, 0x00, 0x01})},
      {"collection", Bytes({0x0E, 0x02, 3, 0x01}) + Name("Tag") + Bytes({0x02, 1, 0x00, 0x00})},
      {"collection with a 16-bit index",
       Bytes({0x0E, 0x03, 0x10, 0x27, 0x01}) + Name("Tag") + Bytes({0x02, 1, 0x00, 0x00})},
  };
  for (const auto& c : cases) {
    const std::string record = Name("Data") + Bytes({0x01}) + c.value + Bytes({0x02, 7, 0x00});
    TGauge gauge(nullptr);
    TMemoryStream stream(GaugeStream(record));
    try {
      ReadComponentStream(stream, gauge);
      ADD_FAILURE() << c.what;
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message(), "Error reading Gauge1.Data: Property Data does not exist")
          << c.what;
    }
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(GaugeStream(record).size() - 2))
        << c.what;
  }
}

// A read-only property is not written, whatever its kind; a reference to the object itself is
// written as "Owner".
TEST(PropertyKinds, ReadOnlyPropertiesAreLeftOutAndTheObjectItselfIsOwner) {
  TGauge gauge(nullptr);
  gauge.SetName("Gauge1");
  gauge.SetLevel(3);
  gauge.link = &gauge;
  EXPECT_EQ(WriteStream(gauge), GaugeStream(Name("Level") + Bytes({0x02, 3}) + Name("Link") +
                                            Bytes({0x07}) + Name("Owner")));
}

TEST(PropertyKinds, RefusedValues) {
  for (auto [records, message] : {
           std::pair{Name("Serial") + Bytes({0x02, 1}),
                     "Error reading Gauge1.Serial: Property is read-only"},
           {Name("Level") + Bytes({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}),
            "Error reading Gauge1.Level: Invalid property value"},
           {Name("Level") + Bytes({0x13, 1, 0, 0, 0, 0, 0, 0, 0}),
            "Error reading Gauge1.Level: Invalid property value"},
       }) {
    TGauge gauge(nullptr);
    TMemoryStream stream(GaugeStream(records));
    try {
      ReadComponentStream(stream, gauge);
      ADD_FAILURE() << message;
    } catch (const EReadError& error) {
      EXPECT_EQ(error.Message(), message);
    }
  }
}

}  // namespace
