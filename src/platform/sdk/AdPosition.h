// Screen anchors of a banner view. The numbers are the ones scene data stores.
#pragma once

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
