#include "components/zoom_steps.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(ZoomSteps, StepLikeABrowserAndStopAtTheEnds) {
  struct TStep {
    double from;
    double in;
    double out;
  };
  for (const TStep& step : {
           TStep{1.0, 1.1, 0.9},
           {0.9, 1.0, 0.8},
           {0.5, 0.67, 0.5},
           {3.0, 3.0, 2.5},
           // Between two steps: the nearest one each way.
           {1.2, 1.25, 1.1},
           // A step as a text file gives it back.
           {1.1000000000000001, 1.25, 1.0},
           // Out of range: from the end it is nearest to.
           {10.0, 3.0, 2.5},
           {0.1, 0.67, 0.5},
       }) {
    SCOPED_TRACE(step.from);
    EXPECT_DOUBLE_EQ(ZoomedIn(step.from), step.in);
    EXPECT_DOUBLE_EQ(ZoomedOut(step.from), step.out);
  }
}

TEST(ZoomSteps, AKeptValueThatIsNoZoomIsNormal) {
  for (double kept : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(UsableZoom(kept), NormalZoom) << kept;
  }
  EXPECT_EQ(UsableZoom(1.5), 1.5);
  EXPECT_EQ(UsableZoom(7.0), 3.0);
}

}  // namespace
