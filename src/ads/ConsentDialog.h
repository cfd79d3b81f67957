// The player's choice whether ads may be personalised: a dialog with two buttons and a link to
// the privacy page, shown on arrival at the main menu while the store holds no answer (in a run
// that asks: see AdsDeployment), and again from the main menu's button. The answer is stored
// under "AdsConsent" (1 non-personalised, 2 personalised) and given to the ads SDK as its
// setting for every ad; closing the dialog with the back key answers non-personalised.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

template <class T>
class TypeBuilder;

class ConsentDialog : public Component {
public:
    Ref<SceneObject> dialog;     // the dialog's panel
    std::string privacyAddress;  // the privacy page, a setting of the build

    static void Describe(TypeBuilder<ConsentDialog>& type);

    void OnFirstFrame() override;

    // The dialog's buttons, and the main menu's button that asks again.
    void Personalised();
    void NonPersonalised();
    void OpenPrivacyPage();
    void Ask();
    bool IsOpen() const { return dialog && dialog->activeInTree(); }

private:
    void Answer(int consent);
};
