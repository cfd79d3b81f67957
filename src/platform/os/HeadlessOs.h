// OS services for tests and headless runs: a SimulatedOs whose opened addresses are recorded
// instead of opened.
//
//   HeadlessOs os;
//   os.SetNetworkReachability(NetworkReachability::NotReachable);   // the next read sees it
//   os.javaBridge().SetFailing(true);                              // reading SDK_INT now throws
//   os.OpenStoreDetailsPage("com.example.game");
//   EXPECT_EQ(os.openedUrls().back(), "https://play.google.com/store/apps/details?id=com.example.game");
#pragma once

#include <string>
#include <vector>

#include "platform/os/SimulatedOs.h"

class HeadlessOs final : public SimulatedOs {
public:
    explicit HeadlessOs(const SimulatedDevice& device = {});

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

protected:
    bool OpenWithSystem(const std::string& address) override;

private:
    std::vector<std::string> openedUrls_;
};
