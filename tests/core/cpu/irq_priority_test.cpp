// Which request the poll point delivers, with which vector, under which mask.
#include "tests/core/cpu/guest_fixture.h"

#include <initializer_list>

namespace {

using IrqPriority = GuestFixture;

// One request to raise before polling. The vector is read only when onchip is false.
struct Raise {
    int level;
    int vector;  // -1 plain request, else supplied vector
    bool onchip;
};

struct PriorityCase {
    const char* what;
    int mask;
    std::initializer_list<Raise> raises;
    // A final -1 also proves that no further request is deliverable.
    std::initializer_list<int> taken;  // vectors of successive polls; -1 = none delivered
};

TEST_F(IrqPriority, Table) {
    const PriorityCase cases[] = {
        {"level 7 with mask 7", 7, {{7, -1, false}}, {31, -1}},
        {"level 3 with mask 3", 3, {{3, -1, false}}, {-1}},
        {"level 3 with mask 2", 2, {{3, -1, false}}, {27, -1}},
        {"highest level first", 0, {{2, -1, false}, {6, -1, false}}, {30, 26, -1}},
        {"on-chip over external at level 5", 0, {{5, -1, false}, {5, -1, true}}, {61, 29, -1}},
        {"on-chip then supplied vector", 0, {{5, 0x50, false}, {5, -1, true}}, {61, 0x50, -1}},
        {"on-chip level 4 with mask 4", 4, {{4, -1, true}}, {-1}},
        {"levels 0 and 8 ignored", 0, {{0, -1, false}, {8, -1, false}, {0, -1, true}, {8, -1, true}}, {-1}},
    };
    for (const PriorityCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A row such as level 3 under mask 3 ends with its request undelivered, so each row starts
        // from a fresh reset.
        SetUp();
        supervisor_mode(uint16_t(c.mask << 8));
        for (const Raise& r : c.raises) {
            if (r.onchip)
                cdi_irq_raise_onchip_level(r.level);
            else if (r.vector >= 0)
                cdi_irq_raise_vector(r.level, uint8_t(r.vector));
            else
                cdi_irq_raise(r.level);
        }
        for (int want : c.taken) EXPECT_EQ(poll(), want);
        // poll() puts back A7 and PC but not SR, so this sees the mask the deliveries left behind.
        EXPECT_EQ((g_cpu.SR >> 8) & 7, c.mask);  // entry never raises the mask
    }
}

TEST_F(IrqPriority, MaskedRequestStaysPending) {
    supervisor_mode(0x0300);
    cdi_irq_raise(3);
    EXPECT_EQ(poll(), -1);
    EXPECT_EQ(poll(), -1);
    EXPECT_EQ(recomp_pending_irq_level(), 3);
    // Keeps supervisor mode and lowers the mask to 2, so level 3 now passes with autovector 24 + 3
    // = 27.
    g_cpu.SR = 0x2200;
    EXPECT_EQ(poll(), 27);
}

TEST_F(IrqPriority, SuppliedVectorIsUsedOnce) {
    supervisor_mode(0x0000);
    cdi_irq_raise_vector(4, 0x45);
    EXPECT_EQ(poll(), 0x45);
    cdi_irq_raise(4);
    // The plain request gets autovector 24 + 4 = 28, not the 0x45 supplied earlier.
    EXPECT_EQ(poll(), 28);
    // A cleared request forgets its vector too.
    cdi_irq_raise_vector(4, 0x46);
    cdi_irq_clear(4);
    EXPECT_EQ(poll(), -1);
    cdi_irq_raise(4);
    EXPECT_EQ(poll(), 28);
}

TEST_F(IrqPriority, NothingIsDeliveredWithoutTheLanding) {
    supervisor_mode(0x0000);
    cdi_irq_raise(7);
    // Calls recomp_take_irq() directly because poll() would arm the landing itself.
    g_recomp_irq_armed = 0;
    recomp_take_irq();  // returns instead of jumping
    EXPECT_EQ(recomp_pending_irq_level(), 7);
    // An unchanged stack pointer shows that no exception frame was pushed.
    EXPECT_EQ(g_cpu.A[7], kSsp);
}

TEST_F(IrqPriority, StopHoldsUntilDelivery) {
    user_mode(0x0000);
    genesis_stop_until_interrupt(0x2000);
    cdi_irq_raise(1);
    // Raising the request does not end the stop; only the delivery inside poll() does.
    EXPECT_EQ(g_halted, 1);
    EXPECT_EQ(poll(), 25);
    EXPECT_EQ(g_halted, 0);
}

}  // namespace
