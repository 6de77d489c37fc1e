#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "components/component.h"
#include "editor_fixture.h"
#include "persistence/component_reader.h"
#include "persistence/component_writer.h"
#include "persistence/extended_float.h"
#include "persistence/memory_stream.h"
#include "persistence/stream_errors.h"

namespace {

// A component with the kinds the editor does not have: a float, a 64-bit integer and a
// read-only property.
class TGauge : public TComponent {
 public:
  using TComponent::TComponent;
  const char* ClassName() const override { return "TGauge"; }
  double Ratio() const { return ratio_; }
  void SetRatio(double ratio) { ratio_ = ratio; }
  std::int64_t Total() const { return total_; }
  void SetTotal(std::int64_t total) { total_ = total; }
  int Serial() const { return 7; }

  std::span<const TPropertyInfo> PublishedProperties() const override {
    static const TPropertyInfo properties[] = {
        {"Ratio",
         TPropertyKind::Float,
         &FloatType,
         {},
         nullptr,
         Float<&TGauge::Ratio, &TGauge::SetRatio>()},
        {"Total",
         TPropertyKind::Int64,
         &Int64Type,
         {},
         nullptr,
         Ordinal<&TGauge::Total, &TGauge::SetTotal>()},
        {"Serial", TPropertyKind::Integer, &IntegerType, {}, nullptr, Ordinal<&TGauge::Serial>()},
    };
    return properties;
  }

 private:
  double ratio_ = 0;
  std::int64_t total_ = 0;
};

std::string Extended(double value) {
  TExtended bytes = DoubleToExtended(value);
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

std::string GaugeStream(const std::string& records) {
  return "TPF0" + Name("TGauge") + Name("Gauge1") + records + Bytes({0, 0});
}

TEST(PropertyKinds, WrittenFloatsAndBigIntegers) {
  TGauge gauge(nullptr);
  gauge.SetName("Gauge1");
  gauge.SetRatio(0.1);
  gauge.SetTotal(std::int64_t{1} << 40);
  TMemoryStream stream;
  WriteComponentStream(stream, gauge);
  // The read-only Serial is not written.
  EXPECT_EQ(stream.Bytes(), GaugeStream(Name("Ratio") + Bytes({0x05}) + Extended(0.1) +
                                        Name("Total") + Bytes({0x13, 0, 0, 0, 0, 0, 1, 0, 0})));
  gauge.SetTotal(-5);
  stream.Clear();
  WriteComponentStream(stream, gauge);
  EXPECT_NE(stream.Bytes().find(Name("Total") + Bytes({0x02, 0xFB})), std::string::npos);
}

struct TKindCase {
  const char* what;
  std::string records;
  double ratio;
  std::int64_t total;
};

TEST(PropertyKinds, ReadFromEveryAcceptedTag) {
  double half = 0.5;
  std::uint64_t halfBits;
  std::memcpy(&halfBits, &half, sizeof half);
  std::string doubleBytes;
  for (int i = 0; i < 8; ++i) doubleBytes += static_cast<char>(halfBits >> (8 * i));
  for (const TKindCase& c : {
           TKindCase{"extended", Name("Ratio") + Bytes({0x05}) + Extended(1.25), 1.25, 0},
           {"double", Name("Ratio") + Bytes({0x15}) + doubleBytes, 0.5, 0},
           {"integer as float", Name("Ratio") + Bytes({0x03, 0x00, 0x80}), -32768, 0},
           {"64-bit as float", Name("Ratio") + Bytes({0x13, 0, 0, 0, 0, 0, 0, 0, 0x40}),
            4611686018427387904.0, 0},
           {"64-bit", Name("Total") + Bytes({0x13, 1, 0, 0, 0, 0, 0, 0, 0x80}), 0,
            std::numeric_limits<std::int64_t>::min() + 1},
           {"integer as 64-bit", Name("Total") + Bytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F}), 0,
            2147483647},
       }) {
    TGauge gauge(nullptr);
    TMemoryStream stream(GaugeStream(c.records));
    ReadComponentStream(stream, gauge);
    EXPECT_EQ(gauge.Ratio(), c.ratio) << c.what;
    EXPECT_EQ(gauge.Total(), c.total) << c.what;
  }
}

TEST(PropertyKinds, RefusedValues) {
  for (auto [records, message] : {
           std::pair{Name("Serial") + Bytes({0x02, 1}),
                     "Error reading Gauge1.Serial: Property is read-only"},
           {Name("Ratio") + Bytes({0x06, 1, '1'}),
            "Error reading Gauge1.Ratio: Invalid property value"},
           {Name("Total") + Bytes({0x05}) + Extended(1),
            "Error reading Gauge1.Total: Invalid property value"},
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
