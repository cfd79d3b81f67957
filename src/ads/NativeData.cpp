/*
 * Reads one promoted game from JSON through a field table that is built on the first call and
 * reused afterwards.
 */
#include "ads/NativeData.h"

#include "platform/data/RecordFields.h"

void ReadValue(const nlohmann::json& j, NativeData& out, LoadContext& ctx) {
    static const auto fields = RecordFields<NativeData>("NativeData")
                                   .Field("gamelink", &NativeData::gamelink)
                                   .Field("ads_sprite", &NativeData::ads_sprite);
    fields.Read(j, out, ctx);
}
