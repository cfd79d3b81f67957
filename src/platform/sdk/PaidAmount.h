// Argument of a paid event: what an impression earned, in micros of the currency.
#pragma once

#include <cstdint>
#include <string>

struct PaidAmount {
    std::string currencyCode;
    int64_t value = 0;
};
