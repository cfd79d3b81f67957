/*
 * Fills a BannerData from its JSON object through a table pairing each key with a member; the
 * table is a function-local static, built on the first call and reused afterwards.
 */
#include "ads/BannerData.h"

#include "platform/data/RecordFields.h"

void ReadValue(const nlohmann::json& j, BannerData& out, LoadContext& ctx) {
    static const auto fields = RecordFields<BannerData>("BannerData")
                                   .Field("gamelink", &BannerData::gamelink)
                                   .Field("gamebg", &BannerData::gamebg)
                                   .Field("Image1", &BannerData::Image1)
                                   .Field("Image2", &BannerData::Image2)
                                   .Field("Image3", &BannerData::Image3);
    fields.Read(j, out, ctx);
}
