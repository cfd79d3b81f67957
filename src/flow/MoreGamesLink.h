// A button's link: opens the address the button passes (https, http or the store's own scheme).
#pragma once

#include <string>

#include "platform/core/Component.h"

template <class T>
class TypeBuilder;

class MoreGamesLink : public Component {
public:
    static void Describe(TypeBuilder<MoreGamesLink>& type);
    void OpenLink(std::string address);
};
