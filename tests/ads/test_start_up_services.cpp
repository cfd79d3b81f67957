// The start-up components of the outside services: InitializeAds and AppServicesConfig.
#include "AdsFixture.h"
#include "CodeScenes.h"
#include "ads/AppServicesConfig.h"
#include "ads/InitializeAds.h"

namespace {

using StartUpServicesTest = AdsFixture;

// Attach alone has to set _instance, as no frame has run at that point. The empty DeviceModel
// proves that the device is read later, during the first Frame.
TEST_F(StartUpServicesTest, InitializeAdsMakesTheControllerAtCreationAndItsFirstFrameFollows) {
    engine.CreateObject("Init").Attach<InitializeAds>();
    ASSERT_TRUE(AdsController::_instance);
    AdsController* controller = AdsController::_instance.get();
    EXPECT_EQ(controller->DeviceModel, "");
    Frame();
    EXPECT_EQ(controller->DeviceModel, os.deviceModel());

    // A second InitializeAds has to leave the existing controller in place. The raw pointer taken
    // earlier shows it is the same object, and the root count shows that no duplicate was left in
    // the persistent scene.
    engine.CreateObject("Init again").Attach<InitializeAds>();
    Frame();
    EXPECT_EQ(AdsController::_instance.get(), controller);
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
}

TEST_F(StartUpServicesTest, InitializeAdsInSceneDataKeepsOneControllerAcrossSceneLoads) {
    CodeScenes code(scenes);
    // Both scenes share this builder, so loading "levels" runs InitializeAds again while the
    // controller from "Main" is still alive.
    auto withInitializeAds = [](Scene& scene) {
        scene.CreateObject("Before");
        scene.CreateObject("Init").Attach<InitializeAds>();
        scene.CreateObject("After");
    };
    code.Add("Main", withInitializeAds);
    code.Add("levels", withInitializeAds);
    engine.SetSceneSource(&code);

    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    ASSERT_TRUE(AdsController::_instance);
    AdsController* controller = AdsController::_instance.get();
    // Initialization must have finished before the second load, so that the load meets a
    // controller that is already set up.
    Seconds(2.5);
    ASSERT_TRUE(controller->isAdsSdkInitialized);
    ASSERT_TRUE(engine.LoadSceneNow("levels"));
    Seconds(1);
    EXPECT_EQ(AdsController::_instance.get(), controller);
    EXPECT_EQ(engine.persistentScene().roots().size(), 1u);
    // The count is exact and covers both loads together, although only one controller exists
    // throughout.
    EXPECT_EQ(log.Count("Initialization complete."), 2);
    // "After" is built after "Init", so finding it active shows that the scene was still built to
    // its end with a controller already present.
    EXPECT_TRUE(engine.activeScene().FindPath("After")->activeInTree());
    // The engine holds a pointer to the local code object, so the fixture's own source goes back
    // before that object is destroyed.
    engine.SetSceneSource(&scenes);
}

// The status and the fault flag vary separately: CheckFailed reports Available but faults, so a
// good status alone must not be enough to keep the app.
struct DependencyCase {
    const char* name;
    ServicesStatus status;
    bool faults;
    bool keepsApp;
    const char* error;  // expected at error level; empty for none
};

class AppServicesConfigTest : public AdsFixture, public ::testing::WithParamInterface<DependencyCase> {};

TEST_P(AppServicesConfigTest, KeepsTheDefaultAppOnlyWhenTheDependenciesAreAvailable) {
    AppServicesSettings settings;
    settings.servicesStatus = GetParam().status;
    settings.checkFaults = GetParam().faults;
    AppServices services(settings, clock);
    // The engine gets only the address of this local, so services must outlive its users. That is
    // why UnloadAll runs at the end of the body, while services still exists.
    engine.SetService<AppServices>(&services);
    AppServicesConfig& config = engine.CreateObject("Services").Attach<AppServicesConfig>();
    Frame();
    EXPECT_EQ(config.app, nullptr);  // the check takes its time and never blocks the frame
    Seconds(0.2);
    // Time passes first, then the pending work is waited for, and one more frame runs before
    // config.app is read.
    services.WaitUntilIdle();
    Frame();
    EXPECT_EQ(config.app, GetParam().keepsApp ? &services.DefaultApp() : nullptr);
    // Testing the first character tells an empty text from a real one, so error must never be
    // null. With no text expected, only error lines containing "dependencies" are ruled out;
    // CheckFailed may log another error.
    if (*GetParam().error) EXPECT_TRUE(log.Contains(GetParam().error, LogLevel::Error));
    else EXPECT_FALSE(log.Contains("dependencies", LogLevel::Error));
    engine.UnloadAll();
}

// The case name becomes part of the test name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppServicesConfigTest,
    ::testing::Values(DependencyCase{"Available", ServicesStatus::Available, false, true, ""},
                      DependencyCase{"Missing", ServicesStatus::Missing, false, false,
                                     "Could not resolve all app services SDK dependencies: Missing"},
                      DependencyCase{"UpdateRequired", ServicesStatus::NeedsUpdate, false, false,
                                     "Could not resolve all app services SDK dependencies: NeedsUpdate"},
                      DependencyCase{"CheckFailed", ServicesStatus::Available, true, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
