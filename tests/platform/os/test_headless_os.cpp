/*
 * Tests HeadlessOs, which answers device queries from a SimulatedDevice and records opened
 * addresses in openedUrls(), where the tests read them back. Setters change values after
 * construction, and a later query must give the new one. The API level is read through the Java
 * bridge by opening a class and then reading a static field, so bridge failures and handle counts
 * are checked along that path. Store identifiers and raw addresses are fed through as well: an
 * accepted one is recorded, a refused one leaves a logged warning.
 */
#include "platform/os/HeadlessOs.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/core/Log.h"

namespace {
// The unique_ptr owns the class handle, so it is released on return and also when
// GetStaticIntField throws. The failing-read test depends on this for its handle count of 0.
int ReadApiLevel(OsServices& os) {
    std::unique_ptr<JavaClass> version = os.javaBridge().OpenClass(kAndroidBuildVersionClass);
    return version->GetStaticIntField(kAndroidSdkIntField);
}
}  // namespace

TEST(HeadlessOs, ReportsTheSimulatedDeviceAndRereadsEveryChange) {
    SimulatedDevice device;
    device.network = NetworkReachability::ReachableViaCarrierDataNetwork;
    device.apiLevel = 27;
    device.deviceModel = "Phone X";
    device.systemMemoryMb = 512;
    HeadlessOs os(device);
    EXPECT_EQ(os.internetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(os.deviceModel(), "Phone X");
    EXPECT_EQ(os.systemMemorySizeMb(), 512);
    EXPECT_EQ(ReadApiLevel(os), 27);

    os.SetNetworkReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(os.internetReachability(), NetworkReachability::NotReachable);
    os.SetNetworkReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(os.internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    os.SetApiLevel(28);
    EXPECT_EQ(ReadApiLevel(os), 28);
    os.SetScreenSize(1081, 600);
    EXPECT_EQ(os.screenWidth(), 1081);
    EXPECT_EQ(os.screenHeight(), 600);
    os.SetSleepTimeout(OsServices::kNeverSleep);
    EXPECT_EQ(os.sleepTimeout(), OsServices::kNeverSleep);
}

// Code that builds a HeadlessOs without a SimulatedDevice gets these values, so a changed default
// must keep the network reachable, the API level other than 27 and the memory at 600 MB or more.
TEST(HeadlessOs, DefaultsDescribeAPhoneThatMayShowAds) {
    HeadlessOs os;
    EXPECT_NE(os.internetReachability(), NetworkReachability::NotReachable);
    EXPECT_NE(ReadApiLevel(os), 27);
    EXPECT_GE(os.systemMemorySizeMb(), 600);
    EXPECT_EQ(os.sleepTimeout(), OsServices::kSystemSetting);
}

TEST(HeadlessOs, FailingApiLevelReadRaisesAndStillReleasesTheClassHandle) {
    HeadlessOs os;
    os.javaBridge().SetFailing(true);
    EXPECT_THROW(ReadApiLevel(os), std::runtime_error);
    // Whether the exception came from opening the class or from reading the field, no handle may
    // stay open.
    EXPECT_EQ(os.javaBridge().openHandleCount(), 0);
    EXPECT_THROW(os.javaBridge().OpenClass("android.os.Missing"), std::runtime_error);

    os.javaBridge().SetFailing(false);
    auto version = os.javaBridge().OpenClass(kAndroidBuildVersionClass);
    EXPECT_EQ(os.javaBridge().openHandleCount(), 1);
    EXPECT_THROW(version->GetStaticIntField("NO_SUCH_FIELD"), std::runtime_error);
}

TEST(NetworkReachability, ParsesTheCommandLineSpellings) {
    EXPECT_EQ(ParseNetworkReachability("none"), NetworkReachability::NotReachable);
    EXPECT_EQ(ParseNetworkReachability("carrier"), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(ParseNetworkReachability("lan"), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(ParseNetworkReachability("wifi"), std::nullopt);
    EXPECT_EQ(ParseNetworkReachability(""), std::nullopt);
}

TEST(HeadlessOs, StoreLinksAreBuiltOnlyFromValidIdentifiers) {
    struct Case {
        std::string id;
        bool developerPage;
        std::string opened;  // empty: refused
    };
    // A details id may hold dots and underscores but no hyphen, while a developer id may hold +
    // and -. Characters that could add a query parameter, change the path or break the line are
    // refused for the kind of id they are tried on, and so is an empty id.
    const Case cases[] = {
        {"com.maker.game", false, "https://play.google.com/store/apps/details?id=com.maker.game"},
        {"com.maker.game_2", false, "https://play.google.com/store/apps/details?id=com.maker.game_2"},
        {"Maker.Games", true, "https://play.google.com/store/apps/developer?id=Maker.Games"},
        {"Maker+Games-Studio", true, "https://play.google.com/store/apps/developer?id=Maker+Games-Studio"},
        {"", false, ""},
        {"com.maker.game&id=other", false, ""},
        {"com.maker.game\n", false, ""},
        {"com maker", false, ""},
        {"com.maker/../x", false, ""},
        {"com.maker-game", false, ""},
        {"", true, ""},
        {"Maker Games", true, ""},
        {"Maker&x=1", true, ""},
    };
    for (const Case& c : cases) {
        // A fresh log and HeadlessOs per case keep earlier cases out of the expected counts of
        // one.
        LogCapture log;
        HeadlessOs os;
        bool opened = c.developerPage ? os.OpenStoreDeveloperPage(c.id) : os.OpenStoreDetailsPage(c.id);
        EXPECT_EQ(opened, !c.opened.empty()) << c.id;
        if (opened) {
            // ASSERT ends the test before openedUrls()[0] could read from an empty list.
            ASSERT_EQ(os.openedUrls().size(), 1u);
            EXPECT_EQ(os.openedUrls()[0], c.opened);
        } else {
            EXPECT_TRUE(os.openedUrls().empty()) << c.id;
            EXPECT_EQ(log.CountAt(LogLevel::Warning), 1) << c.id;
        }
    }
}

TEST(HeadlessOs, StoreSchemeAndHostAreSettings) {
    SimulatedDevice device;
    device.storeScheme = "market";
    device.storeHost = "store.example";
    HeadlessOs os(device);
    EXPECT_TRUE(os.OpenStoreDetailsPage("com.maker.game"));
    EXPECT_TRUE(os.OpenUrl("market://details?id=com.maker.game"));
    EXPECT_EQ(os.openedUrls(), (std::vector<std::string>{"market://store.example/store/apps/details?id=com.maker.game",
                                                         "market://details?id=com.maker.game"}));
}

TEST(HeadlessOs, AddressesFromSceneDataOpenOnlyWithAllowedSchemesAndNoControlCharacters) {
    struct Case {
        std::string address;
        bool opens;
    };
    // The explicit length 22 keeps the NUL inside the string: 20 characters of address, the NUL
    // and the x. Without it the string would end before the NUL, leaving an ordinary https
    // address. The upper-case HTTPS entry requires the scheme to be matched without regard to
    // case.
    const Case cases[] = {
        {"https://example.com/page", true},
        {"http://example.com", true},
        {"HTTPS://example.com", true},
        {"https://play.google.com/store/apps/details?id=a.b", true},
        {"", false},
        {"example.com", false},
        {"https://", false},
        {"://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;end", false},
        {"mailto:someone@example.com", false},
        {"market://details?id=a.b", false},  // not the store's scheme unless configured
        {"https://example.com/\n--flag", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        HeadlessOs os;
        EXPECT_EQ(os.OpenUrl(c.address), c.opens) << c.address;
        EXPECT_EQ(os.openedUrls().size(), c.opens ? 1u : 0u) << c.address;
        EXPECT_EQ(log.Contains("Refused", LogLevel::Warning), !c.opens) << c.address;
    }
}
