#include "game/online/NetworkScreens.h"

#include "engine/platform/GXCommon.h"

namespace {

// Without screens (a program that plays no screens) nothing changes; each
// request leaves one line.
class NoScreens : public NetworkScreens {
public:
    void ShowMessage(int message) override { gx::gxLogDetail("No screens: message %d is not shown", message); }
    void ReturnToMainMenu() override { gx::gxLogDetail("No screens: the main menu is not opened"); }
    void OpenNetworkSelection() override { gx::gxLogDetail("No screens: the selection is not opened"); }
};

}  // namespace

NetworkScreens* NetworkScreens::Get()
{
    static NoScreens s_none;
    return Plugged() ? Plugged() : &s_none;
}
