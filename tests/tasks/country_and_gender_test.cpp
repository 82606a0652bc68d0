// The country choice of character creation, country by country: how far the list is scrolled
// per pass, the waits at the head of each pass, the texts, and the ways around the choice.

#include "tasks/newchar/country_and_gender.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/script_test.h"
#include "tasks/creation_screens.h"

namespace orvo::tasks::newchar {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using testing::Op;
using testing::Point;
using testing::TraceEvent;
using namespace testing::creation;

constexpr Point kCountryButton{219, 648};

struct CountryCase {
  const char* id;  // the test's name
  std::string name;
  std::string first;  // the character the country's texts are made with
  int wheel_steps;    // per pass of the loop
  std::int64_t head_ms;
  bool status_first;  // the missing status comes before the wheel steps
  // From the missing status to the list's reopening (its move to the country button).
  std::int64_t reopen_low, reopen_high;
};

const CountryCase kCountryCases[] = {
    {"Chu", "楚国", "楚", 1, 4000, false, 2100, 2300},
    {"Wu", "吴国", "吴", 1, 4000, false, 2100, 2300},
    {"Wei", "魏国", "魏", 1, 4000, false, 2100, 2300},
    {"Yan", "燕国", "燕", 1, 4000, false, 2100, 2300},
    {"Qi", "齐国", "齐", 2, 4000, false, 2100, 2300},
    {"Song", "宋国", "宋", 2, 4000, false, 2100, 2300},
    {"Zhou", "周国", "周", 2, 0, true, 2200, 2600},
    {"Tang", "唐国", "唐", 2, 0, false, 2100, 2300},
    {"Zhao", "赵国", "赵", 2, 0, false, 3600, 3800},
    {"Han", "汉国", "汉", 2, 0, false, 3000, 3000},
};

class CountryTest : public testing::ScriptTest {
 protected:
  CountryTest() {
    AddRows(4);
    BindWindows(4);
  }
  void Choose(int slot) {
    runtime::Slot s = SlotOf(slot);
    ChooseCountryAndGender(s);
  }
  // The searches for one template, in order.
  std::vector<TraceEvent> SearchesFor(int slot, const std::string& pictures) {
    std::vector<TraceEvent> found;
    for (const TraceEvent& e : trace.Of(Op::Find, slot))
      if (e.text == pictures) found.push_back(e);
    return found;
  }
};

class EachCountryTest : public CountryTest, public ::testing::WithParamInterface<CountryCase> {};

// The country's name comes into view at once, after one pass of scrolling, or after two.
TEST_P(EachCountryTest, ScrollsUntilItsNameShowsThenClicksIt) {
  const CountryCase& c = GetParam();
  form.SetText("组合框6", c.name);
  for (int passes = 0; passes <= 2; ++passes) {
    const int slot = passes + 1;
    SCOPED_TRACE("passes of scrolling: " + std::to_string(passes));
    testing::Scene& screen = SceneOf(slot);
    CreationScreen(screen, true, c.first);
    if (passes > 0) {
      screen.Hide(White(c.first));
      screen.OnWheel().Nth(passes * c.wheel_steps).Show(White(c.first));
    }

    Choose(slot);

    const std::string missing = "没找到" + c.name + "白";
    const std::vector<std::string> statuses = trace.Statuses(slot);
    std::vector<std::string> expected(static_cast<std::size_t>(passes), missing);
    expected.push_back(c.first + "字x=100" + c.first + "字y=600");
    expected.push_back("找到" + c.name + "蓝，准备点击完成");
    expected.push_back("执行测试完毕");
    ASSERT_GE(statuses.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(statuses.begin(),
                                       statuses.begin() + static_cast<long>(expected.size())),
              expected)
        << trace.Dump();
    EXPECT_EQ(trace.Of(Op::Wheel, slot).size(), static_cast<std::size_t>(passes * c.wheel_steps));
    EXPECT_THAT(trace.Clicks(slot), Contains(kCountryNameAt));
    EXPECT_THAT(trace.Searches(slot), Contains(Blue(c.first)));

    // The head of each pass: two two-second waits for the first six countries, none for the
    // others, between the list's check and the search for the chosen name.
    const auto box = SearchesFor(slot, R"(新区功能\\起号任务\\国家\\起号国家框.bmp|)"
                                       R"(新区功能\\起号任务\\国家\\起号国家框1.bmp)");
    const auto blue = SearchesFor(slot, Blue(c.first));
    ASSERT_EQ(box.size(), 1u);
    ASSERT_FALSE(blue.empty());
    EXPECT_EQ(blue[0].at_ms - box[0].at_ms, c.head_ms);
    EXPECT_EQ(box[0].region.x1, 62);
    EXPECT_EQ(box[0].direction, 3);
    EXPECT_EQ(blue[0].delta, "505050");
    EXPECT_EQ(blue[0].direction, 3);

    if (passes == 0) continue;
    // The scroll sequence: where its status stands, and how long until the list is reopened.
    const auto lines = trace.Lines(slot, {Op::Wheel, Op::Status, Op::Move});
    const auto first_status = std::find(lines.begin(), lines.end(), "status " + missing);
    const auto first_wheel = std::find_if(
        lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("wheel", 0) == 0; });
    EXPECT_EQ(first_status < first_wheel, c.status_first);
    std::vector<TraceEvent> events = trace.Events(slot);
    const auto status = std::find_if(events.begin(), events.end(), [&](const TraceEvent& e) {
      return e.op == Op::Status && e.text == missing;
    });
    const auto reopen = std::find_if(status, events.end(), [](const TraceEvent& e) {
      return e.op == Op::Move && e.point == kCountryButton;
    });
    ASSERT_NE(reopen, events.end());
    EXPECT_GE(reopen->at_ms - status->at_ms, c.reopen_low);
    EXPECT_LE(reopen->at_ms - status->at_ms, c.reopen_high);
    // Reopened: moved there, a second, then clicked.
    const auto click = std::find_if(reopen, events.end(),
                                    [](const TraceEvent& e) { return e.op == Op::LeftClick; });
    ASSERT_NE(click, events.end());
    EXPECT_EQ(click->point, kCountryButton);
  }
}

INSTANTIATE_TEST_SUITE_P(TenCountries, EachCountryTest, ::testing::ValuesIn(kCountryCases),
                         [](const auto& info) { return std::string(info.param.id); });

// A text that names no country, or a list that does not open, leaves the country as the screen
// has it and goes straight to the finish.
TEST_F(CountryTest, NoCountryChosenWithoutACountryOrAList) {
  struct Case {
    const char* name;
    std::string text;
    bool list_opens;
  } cases[] = {
      {"no country", "秦国", true},
      {"a country with a space", "楚国 ", true},
      {"empty", "", true},
      {"the list does not open", "楚国", false},
  };
  int slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++slot;
    form.SetText("组合框6", c.text);
    testing::Scene& screen = SceneOf(slot);
    CreationScreen(screen, true);
    if (!c.list_opens) screen.Hide(kCountryBox);

    Choose(slot);

    EXPECT_THAT(trace.Clicks(slot), Contains(kCountryButton));
    EXPECT_THAT(trace.Searches(slot), Not(Contains(Blue("楚"))));
    EXPECT_THAT(trace.Searches(slot), Not(Contains(White("楚"))));
    EXPECT_THAT(trace.Clicks(slot), Contains(kFinishAt));
    EXPECT_EQ(trace.Statuses(slot).front(), "执行测试完毕");
  }
}

// Stopped on entry: no country, but the finish step still runs (its texts are not written).
TEST_F(CountryTest, AStoppedSlotSkipsTheCountryButStillFinishes) {
  form.SetText("组合框6", "楚国");
  CreationScreen(SceneOf(1), true);
  StopSlot(1);
  trace.Clear();
  Choose(1);
  EXPECT_THAT(trace.Clicks(1), Not(Contains(kCountryButton)));
  EXPECT_THAT(trace.Clicks(1), ElementsAre(kFinishAt, kEnterNewAt)) << trace.Dump();
  EXPECT_THAT(trace.Statuses(1), IsEmpty());
}

}  // namespace
}  // namespace orvo::tasks::newchar
