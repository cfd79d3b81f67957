// The main menu and garage: the main panel, the paint view (entered after an interstitial when
// ads can be shown; the camera glides to the paint viewpoint), the camera's glide back home when
// the paint view is left, the play, rate and more-games buttons, and the back key, which asks
// whether to quit (or, while the ads consent dialog is open, answers it: non-personalised).
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

class ConsentDialog;

template <class T>
class TypeBuilder;

class MenuManager : public Component {
public:
    Ref<SceneObject> MainPanel;
    Ref<SceneObject> PaintPanel;
    Ref<SceneObject> colorPickerObject;  // shown at the end of the paint ad sequence
    Ref<SceneObject> rotatingCamera;     // carries the MainMenuRotation that glides to the paint viewpoint
    Ref<SceneObject> cam;                // brought back home when the paint view is left
    Ref<SceneObject> PointCamera;        // the camera's home viewpoint
    Ref<SceneObject> QuitPanel;          // "quit the game?" with its yes and no buttons
    Ref<ConsentDialog> consent;          // the ads consent dialog: the back key answers it first
    std::string packageName;             // this game's store package identifier
    std::string developerName;           // the maker's store developer account
    bool backBool = false;               // return glide in progress
    float distance = 0;                  // camera to home, in the glide's last frame

    static void Describe(TypeBuilder<MenuManager>& type);

    void OnFirstFrame() override;
    void OnFrame() override;

    void Play();
    void start();  // enter the paint view
    void back();   // leave it
    void Rate();
    void More();
    void Openlink(std::string address);
    void Quit();
    void StayInGame();

private:
    bool InPaintView() const;
    Sequence ShowInterstitialAds(Ref<SceneObject> panel);
    bool paintViewOpen_ = false;
};
