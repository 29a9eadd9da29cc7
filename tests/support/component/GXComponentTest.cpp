/*
 * Checks how nodes and GXComponentContainer hold components: the order of updates, lookup and
 * removal by name or by identity, removal of every component, and the assertions on bad additions.
 * Probe writes each callback it receives into the fixture's shared log, so tests compare the whole
 * sequence of events. Probes are autoreleased and the fixture pops the pool after each test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/GXDirector.h"
#include "engine/GXScheduler.h"
#include "engine/base_nodes/GXNode.h"
#include "engine/foundation/GXAutoreleasePool.h"
#include "engine/support/component/GXComponent.h"
#include "engine/support/component/GXComponentContainer.h"
#include "tests/harness/GXTestNodes.h"

namespace gx {
namespace {

using test::GXEventLog;
using ::testing::ElementsAre;

// A component that logs each call under its name, with no behaviour of its own.
class Probe : public GXComponent {
public:
    // The constructor is private, so this is the only way to make one: init, name, then
    // autorelease.
    static Probe* create(const char* name, GXEventLog* log)
    {
        auto* probe = new Probe(log);
        probe->init();
        probe->setName(name);
        probe->autorelease();
        return probe;
    }
    // std::to_string prints six decimals, so an update of 0.5 logs "0.500000".
    void update(float dt) override { m_pLog->push_back(std::string(getName()) + ".update " + std::to_string(dt)); }
    void onAddedToOwner() override { m_pLog->push_back(std::string(getName()) + ".added"); }
    void onRemovedFromOwner() override
    {
        // The owner is cleared only after this call.
        m_pLog->push_back(std::string(getName()) + (getOwner() ? ".removed" : ".removed without owner"));
    }

private:
    explicit Probe(GXEventLog* log) : m_pLog(log) {}
    GXEventLog* m_pLog;
};

class ComponentTest : public ::testing::Test {
protected:
    void TearDown() override { GXAutoreleasePoolManager::sharedManager()->popPool(); }
    GXEventLog m_log;
};

TEST_F(ComponentTest, NodeUpdateVisitsComponentsInTheOrderAdded)
{
    GXNode* node = GXNode::create();
    Probe* b = Probe::create("B", &m_log);
    ASSERT_TRUE(node->addComponent(Probe::create("A", &m_log)));
    ASSERT_TRUE(node->addComponent(b));
    // B is disabled after it was added, yet the log below still shows its update.
    b->setEnabled(false);
    EXPECT_EQ(b->getOwner(), node);

    node->update(0.5f);
    // Each component is announced when added, and updates follow the order of addition.
    EXPECT_THAT(m_log, ElementsAre("A.added", "B.added", "A.update 0.500000", "B.update 0.500000"));
}

TEST_F(ComponentTest, LookupAndRemovalByNameAndByIdentity)
{
    GXNode* node = GXNode::create();
    GXComponentContainer container(node);
    // A new container has no dictionary until its first add, so lookup and removal find nothing.
    EXPECT_EQ(container.get("A"), nullptr) << "no dictionary yet";
    EXPECT_FALSE(container.remove("A"));
    EXPECT_TRUE(container.isEmpty());

    // A 300-character name works as a key for add, get and remove.
    const std::string longName(300, 'x');
    Probe* a = Probe::create(longName.c_str(), &m_log);
    container.add(a);
    EXPECT_EQ(container.get(longName.c_str()), a);
    EXPECT_EQ(container.get("never added"), nullptr);
    EXPECT_TRUE(container.remove(longName.c_str()));
    // The second removal by the same name finds nothing and returns false.
    EXPECT_FALSE(container.remove(longName.c_str()));
    EXPECT_EQ(a->getOwner(), nullptr);

    Probe* stranger = Probe::create("S", &m_log);
    EXPECT_TRUE(container.remove(stranger)) << "found or not, true once a dictionary exists";
    Probe* b = Probe::create("B", &m_log);
    container.add(b);
    EXPECT_TRUE(container.remove(b));
    EXPECT_TRUE(container.isEmpty());
}

// A component renamed after it was added is still stored under its old name;
// removing it must take that entry out and leave the one now named like it.
TEST_F(ComponentTest, RemovalOfARenamedComponentLeavesItsNamesakeAlone)
{
    // Both removal paths run on one container, which must be empty again after each pass.
    GXNode* node = GXNode::create();
    GXComponentContainer container(node);
    for (const bool byIdentity : {true, false}) {
        SCOPED_TRACE(byIdentity ? "by identity" : "by name");
        Probe* renamed = Probe::create("A", &m_log);
        container.add(renamed);
        renamed->setName("B");
        Probe* namesake = Probe::create("B", &m_log);
        container.add(namesake);

        // Removal by the old name and removal by the object must both take out the entry stored as
        // "A".
        EXPECT_TRUE(byIdentity ? container.remove(renamed) : container.remove("A"));
        EXPECT_EQ(renamed->getOwner(), nullptr);
        EXPECT_EQ(container.get("A"), nullptr);
        EXPECT_EQ(container.get("B"), namesake);
        EXPECT_EQ(namesake->getOwner(), node);
        EXPECT_TRUE(container.remove(namesake));
        EXPECT_TRUE(container.isEmpty());
    }
}

TEST_F(ComponentTest, RemoveAllDetachesEveryComponentAndEndsTheOwnersUpdate)
{
    GXNode* node = GXNode::create();
    // The node is started before its update is scheduled and stopped when the test ends.
    node->onStartRunning();
    node->addComponent(Probe::create("A", &m_log));
    node->addComponent(Probe::create("B", &m_log));
    node->scheduleUpdate();
    GXScheduler* scheduler = GXDirector::sharedDirector()->getScheduler();
    scheduler->update(0.25f);
    // Four lines: two added notices and one update for each component.
    EXPECT_EQ(m_log.size(), 4u);

    node->removeAllComponents();
    EXPECT_THAT(std::vector<std::string>(m_log.begin() + 4, m_log.end()), ElementsAre("A.removed", "B.removed"));
    scheduler->update(0.25f);
    // Six is the four earlier lines plus the two removal notices; a further tick adds nothing.
    EXPECT_EQ(m_log.size(), 6u) << "the update is gone";
    node->onStopRunning();
}

TEST_F(ComponentTest, ComponentsBelongToOneOwnerUnderUniqueNames)
{
    GXNode* first = GXNode::create();
    GXNode* second = GXNode::create();
    Probe* a = Probe::create("A", &m_log);
    first->addComponent(a);
    // A component already owned cannot be added to any node, a second component with the same name
    // cannot join, and null is rejected.
    EXPECT_DEATH(second->addComponent(a), "Component already added. It can't be added again");
    EXPECT_DEATH(first->addComponent(Probe::create("A", &m_log)), "Component already added");
    EXPECT_DEATH(first->addComponent(nullptr), "Argument must be non-nil");
}

}  // namespace
}  // namespace gx
