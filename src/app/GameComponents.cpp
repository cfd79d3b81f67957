/*
 * Fills the two tables that scene reading works from: component classes by name, and loader
 * functions by asset type. Game's constructor calls both functions before it builds the
 * SceneReader on the same registry and assets. Neither function keeps state of its own; they only
 * write to the object they are handed.
 */
#include "app/GameComponents.h"

#include "ads/AdsComponents.h"
#include "ambience/AICarScript.h"
#include "ambience/AIWheelScript.h"
#include "ambience/EngineHum.h"
#include "ambience/PathScript.h"
#include "ambience/SunController.h"
#include "ambience/VehicleLights.h"
#include "flow/ApplyColor.h"
#include "flow/CarRotation.h"
#include "flow/ImageRotation.h"
#include "flow/LevelGoal.h"
#include "flow/LevelManager.h"
#include "flow/LevelProgress.h"
#include "flow/LevelScreenImage.h"
#include "flow/LoadingScreen.h"
#include "flow/LevelScript.h"
#include "flow/LevelsGUI.h"
#include "hud/ChaseCamera.h"
#include "flow/MainMenuRotation.h"
#include "flow/MenuManager.h"
#include "flow/MoreGamesLink.h"
#include "flow/ObjectColor.h"
#include "hud/GUICOntroller.h"
#include "hud/InterstitalAdsLevelWin.h"
#include "hud/LevelResultPanel.h"
#include "hud/ModeLabels.h"
#include "hud/SaveFailureNotice.h"
#include "hud/SoundManager.h"
#include "hud/SwitchLabel.h"
#include "mission/Arrow.h"
#include "mission/CharacterMovement.h"
#include "mission/DoorSound.h"
#include "mission/DropPassanger.h"
#include "mission/DropPointVan.h"
#include "mission/GameOverCondition.h"
#include "mission/GuidancePointer.h"
#include "mission/Markers.h"
#include "mission/MinimapRoute.h"
#include "mission/ObjectiveLine.h"
#include "mission/PessangerAI.h"
#include "mission/PickUpCompleted.h"
#include "mission/PointsActive.h"
#include "mission/VanDetection.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Assets.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/loader/SceneLoader.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LightPool.h"
#include "platform/render/MapMarker.h"
#include "platform/render/MaterialFile.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/ModelFile.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/TextureFile.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/CollisionFeel.h"
#include "platform/vehicle/VehicleSounds.h"
#include "platform/vehicle/DrivingControls.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleReadout.h"

// Each entry gives the class as the template argument and its name as a separate string. The
// compiler does not compare the two, so a class can be renamed while its registered name stays,
// and a mistyped string still builds.
void RegisterGameComponents(ComponentRegistry& registry) {
    // Engine and packages.
    registry.Register<AudioSource>("AudioSource");
    registry.Register<SceneLoader>("SceneLoader");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<LightPool>("LightPool");
    registry.Register<MapMarker>("MapMarker");
    registry.Register<MeshDrawer>("MeshDrawer");
    registry.Register<Animator>("Animator");
    // Autopilot reads this component's kinematic flag on the van to tell whether the mission is
    // holding it, and SomethingClose uses it to tell moving obstacles from fixed ones.
    registry.Register<PhysicsBody>("PhysicsBody");
    // Each volume shape has its own entry and its own name; there is no entry here for a general
    // collider.
    registry.Register<BoxVolume>("BoxVolume");
    registry.Register<SphereVolume>("SphereVolume");
    registry.Register<CapsuleVolume>("CapsuleVolume");
    registry.Register<WheelCollider>("WheelCollider");
    registry.Register<CharacterController>("CharacterController");
    // Autopilot looks this up on the van for its speed reading. A van without one reads as 0,
    // which is below the wanted speed, so the throttle stays on while the road ahead is clear.
    registry.Register<CarController>("CarController");
    registry.Register<VehicleSounds>("VehicleSounds");
    registry.Register<CollisionFeel>("CollisionFeel");
    // Adds a whole group of entries to the same registry through one call, as the advertising call
    // at the end does.
    RegisterUiComponents(registry);
    registry.Register<DrivingControls>("DrivingControls");
    registry.Register<SteeringWheel>("SteeringWheel");
    registry.Register<VehicleReadout>("VehicleReadout");
    // Game flow.
    registry.Register<LevelManager>("LevelManager");
    registry.Register<LevelGoal>("LevelGoal");
    registry.Register<LevelProgress>("LevelProgress");
    // No header included above carries this name. The same goes for LevelBriefing,
    // SoundController, DestroyPoint, PickUpMAp, animplayer and NewBehaviourScript, which come in
    // through headers named after something else, so an include that seems to have no use may
    // still be needed here.
    registry.Register<StarsTotal>("StarsTotal");
    registry.Register<LevelBriefing>("LevelBriefing");
    registry.Register<LevelsGUI>("LevelsGUI");
    registry.Register<LevelScript>("LevelScript");
    registry.Register<LevelScreenImage>("LevelScreenImage");
    registry.Register<LoadingScreen>("LoadingScreen");
    registry.Register<MenuManager>("MenuManager");
    registry.Register<MainMenuRotation>("MainMenuRotation");
    registry.Register<CarRotation>("CarRotation");
    registry.Register<ImageRotation>("ImageRotation");
    registry.Register<MoreGamesLink>("MoreGamesLink");
    registry.Register<ObjectColor>("ObjectColor");
    registry.Register<ApplyColor>("ApplyColor");
    // Registered by name beside the colour components, although its header belongs to the
    // platform's UI.
    registry.Register<ColorPicker>("ColorPicker");
    // Where an instance exists, Autopilot takes the level's result from its complete and game-over
    // panels; otherwise it reads the class's static flags.
    registry.Register<GUICOntroller>("GUICOntroller");
    registry.Register<InterstitalAdsLevelWin>("InterstitalAdsLevelWin");
    registry.Register<LevelResultPanel>("LevelResultPanel");
    registry.Register<ChaseCamera>("ChaseCamera");
    registry.Register<SwitchLabel>("SwitchLabel");
    registry.Register<ModeLabels>("ModeLabels");
    registry.Register<SaveFailureNotice>("SaveFailureNotice");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<SoundController>("SoundController");
    // Passenger mission.
    registry.Register<VanDetection>("VanDetection");
    registry.Register<PessangerAI>("PessangerAI");
    // The static PickAll flag, together with the van being released, takes Autopilot from boarding
    // to the drive to the drop point.
    registry.Register<PickUpCompleted>("PickUpCompleted");
    // The static vanDrop flag tells Autopilot that the van has stopped at the drop point, which
    // ends its last driving stage.
    registry.Register<DropPointVan>("DropPointVan");
    registry.Register<DropPassanger>("DropPassanger");
    registry.Register<DestroyPoint>("DestroyPoint");
    // Autopilot finds this by type and relies on the order of its object's children: the first is
    // the pick-up point, the second the drop point.
    registry.Register<PointsActive>("PointsActive");
    registry.Register<Arrow>("Arrow");
    registry.Register<ObjectiveLine>("ObjectiveLine");
    registry.Register<GuidancePointer>("GuidancePointer");
    registry.Register<MinimapRoute>("MinimapRoute");
    // The capital A is part of both the class name and the registered string; the spelling has to
    // be kept wherever the name is used.
    registry.Register<PickUpMAp>("PickUpMAp");
    registry.Register<GameOverCondition>("GameOverCondition");
    registry.Register<CharacterMovement>("CharacterMovement");
    registry.Register<DoorSound>("DoorSound");
    registry.Register<animplayer>("animplayer");
    registry.Register<NewBehaviourScript>("NewBehaviourScript");
    // World ambience: traffic and the day-and-night clock.
    registry.Register<AICarScript>("AICarScript");
    registry.Register<AIWheelScript>("AIWheelScript");
    registry.Register<EngineHum>("EngineHum");
    registry.Register<PathScript>("PathScript");
    registry.Register<SunController>("SunController");
    registry.Register<VehicleLights>("VehicleLights");
    // Advertising, cross-promotion and the UI they use.
    RegisterAdsComponents(registry);
}

// Pairs each asset type with the function that loads it. The loaders are passed as functions and
// not called here, so registering them reads no asset. A further kind of asset needs its own line,
// with a loader of a form RegisterKind accepts.
void RegisterGameAssets(Assets& assets) {
    assets.RegisterKind<AudioClip>(LoadAudioClip);
    assets.RegisterKind<Material>(LoadMaterialFile);
    assets.RegisterKind<Texture>(LoadTextureFile);
    assets.RegisterKind<Model>(LoadModelFile);
}
