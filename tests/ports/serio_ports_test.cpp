/*
 * Runs SerioPorts against a SysfsTree, a temporary folder laid out like the kernel's sysfs, and
 * checks which attribute files it writes, in which order and with what text. Each test adds its
 * ports before building SerioPorts on the tree's root, then takes them with detach or reclaim and
 * gives them back with reattach. Reading writes() also empties it, so a check of it covers just
 * the steps since the last one.
 */
#include "ports/serio_ports.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "ports/sysfs_tree.hpp"
#include "support/named_rows.hpp"
#include "support/temporary_folder.hpp"

namespace talverk::ports {
namespace {

namespace fs = std::filesystem;
using fakes::SysfsTree;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

using testing_support::PrintTo;

using SerioPortsTest = testing_support::TemporaryFolderTest;

struct PortsRow {
    std::string name;
    std::vector<std::string> ports;
    std::vector<std::string> taken;
    std::vector<std::string> writes;  // on each of detach and reattach
};

class SerioPortsRowTest : public SerioPortsTest, public ::testing::WithParamInterface<PortsRow> {};

TEST_P(SerioPortsRowTest, TakesEachPortAndGivesItBack) {
    SysfsTree tree(folder_);
    for (const std::string& port : GetParam().ports) {
        tree.addPort(port);
    }
    SerioPorts serio(tree.root());

    EXPECT_TRUE(serio.detach());
    // The port order is SerioPorts' own: KeyboardAndMouse adds serio1 first, yet serio0 is written
    // first. The exact list also shows that serio2 in MouseOnly is not touched.
    EXPECT_EQ(tree.writes(), GetParam().writes);
    for (const std::string& port : GetParam().taken) {
        SCOPED_TRACE(port);
        EXPECT_EQ(tree.attribute(port, "bind_mode"), "manual");
        EXPECT_EQ(tree.attribute(port, "drvctl"), "none");
    }

    EXPECT_TRUE(serio.reattach());
    EXPECT_EQ(tree.writes(), GetParam().writes);
    for (const std::string& port : GetParam().taken) {
        SCOPED_TRACE(port);
        EXPECT_EQ(tree.attribute(port, "bind_mode"), "auto");
        EXPECT_EQ(tree.attribute(port, "drvctl"), "rescan");
    }
    EXPECT_FALSE(serio.detached());
    EXPECT_EQ(serio.failure(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Ports, SerioPortsRowTest,
    ::testing::Values(
        PortsRow{"KeyboardOnly", {"serio0"}, {"serio0"}, {"serio0/bind_mode", "serio0/drvctl"}},
        PortsRow{"KeyboardAndMouse",
                 {"serio1", "serio0"},
                 {"serio0", "serio1"},
                 {"serio0/bind_mode", "serio0/drvctl", "serio1/bind_mode", "serio1/drvctl"}},
        // A port without a serio device is left alone; so are ports beyond the controller's two.
        PortsRow{
            "MouseOnly", {"serio1", "serio2"}, {"serio1"}, {"serio1/bind_mode", "serio1/drvctl"}},
        PortsRow{"None", {}, {}, {}}),
    [](const auto& info) { return info.param.name; });

TEST_F(SerioPortsTest, PortBoundByHandGetsItsOwnDriverBack) {
    SysfsTree tree(folder_);
    tree.addPort("serio0", "atkbd", "manual");
    tree.addPort("serio1", "", "manual");
    SerioPorts serio(tree.root());

    ASSERT_TRUE(serio.detach());
    // Drops detach's own writes, so that the list below holds reattach's alone.
    tree.writes();
    EXPECT_TRUE(serio.reattach());

    // In manual mode a rescan would find nothing, and an unbound port stays unbound.
    EXPECT_THAT(tree.writes(),
                ElementsAre("serio0/bind_mode", "serio0/drvctl", "serio1/bind_mode"));
    EXPECT_EQ(tree.attribute("serio0", "bind_mode"), "manual");
    EXPECT_EQ(tree.attribute("serio0", "drvctl"), "atkbd");
    // addPort leaves drvctl empty, so this "none" is detach's; reattach wrote only the mode.
    EXPECT_EQ(tree.attribute("serio1", "drvctl"), "none");
}

// A manual port without a driver looks just like one that was detached and not given back. After
// detach such a port returns to manual and unbound, as serio1 does in the test above; after
// reclaim, reattach sets it to auto and rescans. A manual port with a driver keeps both.
TEST_F(SerioPortsTest, ReclaimGivesAPortLeftUnboundToAutomaticBinding) {
    SysfsTree tree(folder_);
    tree.addPort("serio0", "", "manual");
    tree.addPort("serio1", "psmouse", "manual");
    SerioPorts serio(tree.root());

    ASSERT_TRUE(serio.reclaim());
    EXPECT_TRUE(serio.reattach());

    EXPECT_EQ(tree.attribute("serio0", "bind_mode"), "auto");
    EXPECT_EQ(tree.attribute("serio0", "drvctl"), "rescan");
    EXPECT_EQ(tree.attribute("serio1", "bind_mode"), "manual") << "bound by hand, not left";
    EXPECT_EQ(tree.attribute("serio1", "drvctl"), "psmouse");
}

TEST_F(SerioPortsTest, FailedDetachGivesBackWhatItTook) {
    SysfsTree tree(folder_);
    tree.addPort("serio0");
    tree.addPort("serio1", "psmouse");
    // Must follow addPort, which makes the file replaced here. bind_mode stays writable, so detach
    // fails halfway through serio1.
    tree.refuseDrvctl("serio1");
    SerioPorts serio(tree.root());

    EXPECT_FALSE(serio.detach());

    EXPECT_THAT(serio.failure(), HasSubstr("serio1/drvctl"));
    EXPECT_FALSE(serio.detached());
    // The first three writes take the ports, the last three undo that inside detach itself.
    // serio1's drvctl was not taken, so only its mode is put back.
    EXPECT_THAT(tree.writes(),
                ElementsAre("serio0/bind_mode", "serio0/drvctl", "serio1/bind_mode",
                            "serio0/bind_mode", "serio0/drvctl", "serio1/bind_mode"));
    EXPECT_EQ(tree.attribute("serio0", "bind_mode"), "auto");
    EXPECT_EQ(tree.attribute("serio0", "drvctl"), "rescan");
    EXPECT_EQ(tree.attribute("serio1", "bind_mode"), "auto");

    EXPECT_TRUE(serio.reattach()) << "nothing is left to give back";
    EXPECT_THAT(tree.writes(), IsEmpty());
}

}  // namespace
}  // namespace talverk::ports
