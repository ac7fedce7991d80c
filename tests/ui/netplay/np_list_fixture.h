// What the lobby-list and netplay-dialog cases share: UDP ports held the way
// another program would, and the fixture over a fresh list state with the
// moderation lists and the user folder in the case's scratch folder.
#pragma once

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "launcher/model/recomp_moderation.h"
#include "launcher/ui/netplay/np_list.h"
#include "tests/support/scratch_dir.h"
#include "tests/ui/netplay/np_fixture.h"

struct PortHold {
    std::vector<int> fds;
    bool hold(int port) {
        const int s = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons((uint16_t)port);
        if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            if (s >= 0) close(s);
            return false;
        }
        fds.push_back(s);
        return true;
    }
    ~PortHold() {
        for (int s : fds) close(s);
    }
};

class NpListFixture : public NpFixture {
public:
    void SetUp() override {
        NpFixture::SetUp();
        np_list_state_reset();
        recomp_moderation_load(dir.path().c_str());
        init_model();
        snprintf(m->user_dir, sizeof m->user_dir, "%s/", dir.path().c_str());
        fake.calls.clear();
    }
    void TearDown() override { recomp_moderation_load("."); }
    ScratchDir dir;
};
