// The field table of a plain record in scene data ({"field": value, ...}), declared once next to
// the record as component fields are, and read with the same value readers:
//
//   void ReadValue(const nlohmann::json& j, NativeData& out, LoadContext& ctx) {
//       static const auto fields = RecordFields<NativeData>("NativeData")
//           .Field("gamelink", &NativeData::gamelink).Field("ads_sprite", &NativeData::ads_sprite);
//       fields.Read(j, out, ctx);
//   }
//
// Unknown keys are errors naming the record; absent fields keep their values.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>

#include "platform/data/FieldCodec.h"

template <class R>
class RecordFields {
public:
    explicit RecordFields(std::string recordName) : recordName_(std::move(recordName)) {}

    template <class V>
    RecordFields&& Field(const std::string& name, V R::*member) && {
        fields_[name] = [member](const nlohmann::json& value, R& record, LoadContext& ctx) {
            ReadValue(value, record.*member, ctx);
        };
        return std::move(*this);
    }

    void Read(const nlohmann::json& j, R& out, LoadContext& ctx) const {
        if (!j.is_object()) ctx.Fail("expected a " + recordName_ + " {field: value}");
        for (auto& [key, value] : j.items()) {
            PointerScope scope(ctx, key);
            auto field = fields_.find(key);
            if (field == fields_.end()) ctx.Fail("unknown field '" + key + "' of " + recordName_);
            field->second(value, out, ctx);
        }
    }

private:
    std::string recordName_;
    std::map<std::string, std::function<void(const nlohmann::json&, R&, LoadContext&)>, std::less<>> fields_;
};
