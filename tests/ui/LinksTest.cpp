/*
 * Checks the fixed addresses behind the window's links. Each address is passed to OpenLink once
 * and caught by a UrlRecorder, which lists what was opened for as long as it lives. The encoded
 * form of each caught address must match the text it was built from, character for character. The
 * maker's web address must be shown as the bare host.
 */
#include <gtest/gtest.h>

#include <string>

#include "MakerInfo.h"
#include "UrlRecorder.h"
#include "desktop/Links.h"

namespace quenbrook::ui {
namespace {

TEST(LinksTest, OpensTheAddressesAsWrittenWithTheSharedOneUnencoded) {
    const std::string home = kMakerHomePage;
    const std::string share = kSharePage;
    struct Case {
        const char* name;
        QUrl url;
        std::string expected;
    };
    // Each share address carries a whole second address, with its own '?', in its u parameter; the
    // home share, for example, is share + "?u=" + home + "/?ref=facebook".
    const Case cases[] = {
        {"home", MakerHomeUrl(), home},
        {"home share", HomeShareUrl(), share + "?u=" + home + "/?ref=facebook"},
        {"tool share", ToolShareUrl(), share + "?u=" + kToolPage + "?ref=facebook"},
        {"registrar", RegistrarUrl(), kRegistrarPage},
    };
    test::UrlRecorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a size of one proves that this call opened exactly one
        // address.
        recorder.opened.clear();
        OpenLink(c.url);
        ASSERT_EQ(recorder.opened.size(), 1u);
        EXPECT_EQ(recorder.opened.front().toEncoded().toStdString(), c.expected);
        EXPECT_EQ(c.url.toString().toStdString(), c.expected);
        EXPECT_EQ(c.url.scheme(), "http");
    }
    // Even the fully encoded form of the query must keep the embedded address as written.
    EXPECT_EQ(HomeShareUrl().query(QUrl::FullyEncoded).toStdString(),
              "u=" + home + "/?ref=facebook");
}

TEST(LinksTest, ShowsTheMakersHostWithoutScheme) {
    EXPECT_EQ(MakerWebAddressText(), QString::fromLatin1(kMakerHost));
    EXPECT_FALSE(MakerWebAddressText().contains("://"));
    EXPECT_FALSE(MakerCreditLine().isEmpty());
}

}  // namespace
}  // namespace quenbrook::ui
