// The real plug-in DLL with a host that lacks HostMessage (52028): the first
// HostMessage call, the first-run notice's, is reported in the system box,
// which the host supplies through HostQuery(2, "MessageBoxA").
#include "frame/host_ordinals.h"
#include "tests/frame/report_texts.h"
#include "tests/support/plugin_under_test.h"

namespace {

TEST(PluginWithoutHostMessage, ReportsItInTheHostsMessageBoxAndRegistersAllTheSame) {
    PluginUnderTest plugin;
    ASSERT_TRUE(plugin.Loaded());
    StandinQueueAnswer(StandinDialogMessageBox, IDRETRY);
    StandinQueueAnswer(StandinDialogMessageBox, IDIGNORE);

    EXPECT_EQ(plugin.Register(), 0);

    const std::vector<StandinDialog> dialogs = StandinDialogs();
    ASSERT_EQ(dialogs.size(), 3u) << "the notice, then the box twice";
    EXPECT_EQ(dialogs[0].kind, StandinDialogShowInfo);
    for (size_t i = 1; i < dialogs.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        EXPECT_EQ(dialogs[i].kind, StandinDialogMessageBox);
        EXPECT_EQ(std::string(dialogs[i].caption), SystemBoxCaption);
        EXPECT_EQ(std::string(dialogs[i].text), ConvertedReportText(ExecutableFileName(), HostMessageOrdinal));
        EXPECT_EQ(static_cast<uint32_t>(dialogs[i].style), SystemBoxStyle);
    }
    EXPECT_FALSE(Called("HostMessage"));
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});

    // From now on the notice's HostMessage returns at once, without a box.
    StandinClearLogs();
    EXPECT_EQ(plugin.Register(), 0);
    ASSERT_EQ(StandinDialogCount(), 1);
    EXPECT_EQ(StandinDialogs()[0].kind, StandinDialogShowInfo);
    EXPECT_EQ(StandinFaults(), std::vector<std::string>{});
    plugin.Detach();
}

} // namespace
