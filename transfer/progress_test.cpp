#include "tests/support/sandbox.h"
#include "transfer/progress.h"

#include <gtest/gtest.h>

namespace olv::transfer {
namespace {

using namespace std::chrono_literals;

TEST(SpeedTextTest, PatternWithTheUsersSeparators) {
    const platform::LocaleFormat brazil{};
    platform::LocaleFormat us;
    us.decimalSeparator = '.';
    us.thousandSeparator = ',';
    struct Case {
        double value;
        platform::LocaleFormat locale;
        std::string text;
    };
    const Case cases[] = {
        {0, brazil, "0,00 Mbps"},           {1, brazil, "1,00 Mbps"},
        {0.005, brazil, "0,01 Mbps"},       {999.994, brazil, "999,99 Mbps"},
        {1234.56, brazil, "1.234,56 Mbps"}, {1234567.891, brazil, "1.234.567,89 Mbps"},
        {1234.56, us, "1,234.56 Mbps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpeedText(c.value, c.locale), c.text) << c.value;
}

class WorkHandlersTest : public ::testing::Test {
protected:
    app::TForm1& Form() { return *sandbox.form; }
    std::string Number(const std::string& whole, const std::string& cents) const {
        return whole + sandbox.os->Services().clock.Locale().decimalSeparator + cents;
    }
    std::string Time(const std::string& h, const std::string& m, const std::string& s) const {
        const char separator = sandbox.os->Services().clock.Locale().timeSeparator;
        return h + separator + m + separator + s;
    }
    void Begin(std::int64_t expected) {
        state.expectedSize = expected;
        IdFTP1WorkBegin(Form(), state, 0);
    }

    test::FormSandbox sandbox;
    TransferState state;
};

TEST_F(WorkHandlersTest, TenMebibytesInTenSecondsOfTwenty) {
    Begin(20971520);
    EXPECT_EQ(Form().Gauge1.MaxValue(), 20971520);
    ShowWork(Form(), state, 10485760, 10s);
    EXPECT_EQ(Form().Label23.Caption(), "Velocidade Média do Download: " + Number("1", "00") + " Mbps");
    EXPECT_EQ(Form().Label6.Caption(), "Restante: " + Time("00", "00", "10"));
    EXPECT_EQ(Form().Gauge1.Progress(), 10485760);
    EXPECT_EQ(sandbox.host.pumps, 1);
}

TEST_F(WorkHandlersTest, FirstEventWithinTheFirstMillisecond) {
    Begin(1048576);
    ShowWork(Form(), state, 4096, 0ms);
    EXPECT_EQ(Form().Label23.Caption(), "Velocidade Média do Download: " + Number("0", "00") + " Mbps");
}

TEST_F(WorkHandlersTest, NothingReceivedYetLeavesNoTime) {
    Begin(1048576);
    ShowWork(Form(), state, 0, 3s);
    EXPECT_EQ(Form().Label6.Caption(), "Restante: " + Time("00", "00", "00"));
}

TEST_F(WorkHandlersTest, RemainingTimeBeyondADayShowsItsPartWithinTheDay) {
    Begin(2000000000);
    // 1000 bytes/s for the 1999999000 bytes left: 23 days 3:33:19.
    ShowWork(Form(), state, 1000, 1s);
    EXPECT_EQ(Form().Label6.Caption(), "Restante: " + Time("03", "33", "19"));
}

TEST_F(WorkHandlersTest, SpeedKeepsItsValueWhenNoTimeHasPassed) {
    Begin(20971520);
    ShowWork(Form(), state, 2097152, 1s);
    ShowWork(Form(), state, 4194304, 0ms);
    EXPECT_EQ(Form().Label23.Caption(), "Velocidade Média do Download: " + Number("2", "00") + " Mbps");
}

TEST_F(WorkHandlersTest, WorkEndFillsTheGaugeAndForgetsTheSize) {
    Begin(1048576);
    ShowWork(Form(), state, 1000, 1s);
    IdFTP1WorkEnd(Form(), state);
    EXPECT_EQ(Form().Gauge1.Progress(), 1048576);
    EXPECT_EQ(state.expectedSize, 0);
    EXPECT_EQ(state.averageSpeed, 0);
}

TEST_F(WorkHandlersTest, UnknownSizeShowsActivityThenTheReceivedTotal) {
    Form().Label6.SetCaption("CDD Atual:");
    Begin(-1);
    EXPECT_TRUE(Form().Gauge1.Indeterminate());
    ShowWork(Form(), state, 5000, 1s);
    EXPECT_EQ(Form().Label6.Caption(), "CDD Atual:");
    IdFTP1WorkEnd(Form(), state);
    EXPECT_FALSE(Form().Gauge1.Indeterminate());
    EXPECT_EQ(Form().Gauge1.MaxValue(), 5000);
    EXPECT_EQ(Form().Gauge1.Progress(), 5000);
}

TEST_F(WorkHandlersTest, EventsBeginOnceAndEndWithTheLastCount) {
    state.expectedSize = 3000;
    WorkEvents events(Form(), state);
    EXPECT_TRUE(events.Received(0));
    EXPECT_TRUE(events.Received(1000));
    EXPECT_TRUE(events.Received(3000));
    events.Finish(true);
    EXPECT_EQ(Form().Gauge1.MaxValue(), 3000);
    EXPECT_EQ(Form().Gauge1.Progress(), 3000);
    EXPECT_GE(sandbox.host.pumps, 2);
    Form().RequestAbandon();
    EXPECT_FALSE(WorkEvents(Form(), state).Received(0));
}

TEST_F(WorkHandlersTest, NoEventsForADownloadThatNeverStarted) {
    Form().Gauge1.SetProgress(50);
    WorkEvents(Form(), state).Finish(false);
    EXPECT_EQ(Form().Gauge1.Progress(), 50);
    EXPECT_EQ(Form().Label23.Caption(), "xxxx");
}

} // namespace
} // namespace olv::transfer
