/*
 * Loads timeline animations into the shared ActionManager from JSON or from the binary csb form,
 * then checks what the lists hold, how action nodes pose or play their widgets, how a list's total
 * time is found, which widget a tag binds to, and how lists are kept by file name and freed. The
 * fixture puts a small tagged widget tree into a running scene on a headless host, so played
 * actions move only when a test ticks. Lists stay in the shared manager until TearDown purges it,
 * before the host itself is torn down.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/layers_scenes_transitions_nodes/GXScene.h"
#include "extensions/studio/readers/BinLoader.h"
#include "extensions/studio/timeline/ActionFrame.h"
#include "extensions/studio/timeline/ActionManager.h"
#include "extensions/studio/timeline/ActionNode.h"
#include "extensions/studio/timeline/ActionObject.h"
#include "extensions/studio/timeline/TimelineActionData.h"
#include "extensions/studio/widgets/Widget.h"
#include "tests/harness/GXHeadlessHostTest.h"
#include "tests/harness/GXResources.h"
#include "tests/harness/GXTempDir.h"

namespace gx::test {
namespace {

using namespace gx::extension;

// An "animation" value read from JSON text, kept alive with its document.
struct JsonAnimation {
    // Values returned by animation() belong to this document, so it must outlive every use of
    // them.
    rapidjson::Document document;
    explicit JsonAnimation(const std::string& text) { document.Parse(text.c_str()); }
    const rapidjson::Value& animation() const { return document["animation"]; }
};

// A widget tree built in code: the root (tag 9) holds widgets tagged 1, 2
// and 3, and the third holds another tagged 1, later in depth-first order.
class TimelineActionTest : public GXHeadlessHostTest {
protected:
    void SetUp() override
    {
        GXHeadlessHostTest::SetUp();
        m_pRoot = makeWidget(9);
        // Widgets are stored at the index of their tag, leaving m_pWidgets[0] null.
        for (int tag = 1; tag <= 3; ++tag) {
            m_pWidgets[tag] = makeWidget(tag);
            m_pRoot->addChild(m_pWidgets[tag]);
        }
        // A second widget tagged 1, under widget 3, so it comes after widget 1 in a depth-first
        // search.
        m_pLateTwin = makeWidget(1);
        m_pWidgets[3]->addChild(m_pLateTwin);
        GXScene* pScene = GXScene::create();
        pScene->addChild(m_pRoot);
        m_pDirector->runWithScene(pScene);
        // One tick lets the director take up the scene before a test plays anything.
        tick();
    }
    void TearDown() override
    {
        // Purged before the host goes down, dropping every list this test loaded.
        ActionManager::purgeSharedManager();
        GXHeadlessHostTest::TearDown();
    }

    static ui::Widget* makeWidget(int tag)
    {
        ui::Widget* pWidget = ui::Widget::create();
        pWidget->setActionTag(tag);
        // Every widget starts at (500, 500), away from every frame value the tests use.
        pWidget->setPosition(GXPoint(500, 500));
        return pWidget;
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }

    // Loads the generated animation, from JSON or from its binary twin.
    GXArray* loadFixture(bool binary)
    {
        ActionManager* pManager = ActionManager::sharedManager();
        if (!binary) {
            JsonAnimation json(readFile(resourcePath("timeline/animation.json")));
            // The list is stored under the file name alone, without its folders.
            pManager->loadActionsFromJson("UI/test/animation.json", json.animation(), m_pRoot);
            return pManager->getActionList("animation.json");
        }
        const std::vector<unsigned char> bytes = readResource("timeline/animation.csb");
        // The bytes are copied into a member buffer that outlives this call, and the loader reads
        // from it.
        m_binary.assign(bytes.begin(), bytes.end());
        BinLoader loader;
        // A buffer the loader cannot read gives null, which the tests assert against.
        if (!loader.ReadBinaryBuffer(m_binary.data(), m_binary.size())) {
            return nullptr;
        }
        BinNode* pRootNode = loader.GetRootBinNode();
        // The animation is the first child of the root node.
        BinNode* pAnimation = &pRootNode->GetChildArray(&loader)[0];
        // The folder is dropped here too: the list is looked up as animation.csb.
        pManager->loadActionsFromBinary("UI/test/animation.csb", m_pRoot, &loader, pAnimation);
        return pManager->getActionList("animation.csb");
    }

    static ActionObject* objectAt(GXArray* pList, unsigned int index)
    {
        return static_cast<ActionObject*>(pList->objectAtIndex(index));
    }
    static ActionNode* nodeAt(ActionObject* pObject, unsigned int index)
    {
        return static_cast<ActionNode*>(pObject->getActionNodeList()->objectAtIndex(index));
    }
    static ActionFrame* frameAt(ActionNode* pNode, int kind, unsigned int index)
    {
        return static_cast<ActionFrame*>(pNode->getFrameList(kind)->objectAtIndex(index));
    }

    ui::Widget* m_pRoot = nullptr;
    ui::Widget* m_pWidgets[4] = {};
    ui::Widget* m_pLateTwin = nullptr;
    std::vector<char> m_binary;
};

TEST_F(TimelineActionTest, JsonAndBinaryReadToTheSameAnimationsButForTheTintReadInFileOrder)
{
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "JSON");
        GXArray* pList = loadFixture(binary);
        ASSERT_NE(pList, nullptr);
        ASSERT_EQ(pList->count(), 2u);

        ActionObject* pSlide = objectAt(pList, 0);
        EXPECT_STREQ(pSlide->getName(), "slide");
        EXPECT_TRUE(pSlide->getLoop());
        // A total of 2.5 s at 0.1 s per frame means the longest node spans 25 frames.
        EXPECT_FLOAT_EQ(pSlide->getUnitTime(), 0.1f);
        EXPECT_FLOAT_EQ(pSlide->getTotalTime(), 2.5f);
        ASSERT_EQ(pSlide->getActionNodeList()->count(), 3u);

        // One entry with a position and an opacity makes a frame of each kind.
        ActionNode* pMoving = nodeAt(pSlide, 0);
        EXPECT_EQ(pMoving->getTargetNode(), m_pWidgets[1]);
        ASSERT_EQ(pMoving->getFrameList(ActionFrame::kMove)->count(), 2u);
        ASSERT_EQ(pMoving->getFrameList(ActionFrame::kFade)->count(), 1u);
        EXPECT_EQ(frameAt(pMoving, ActionFrame::kFade, 0)->getFrameIndex(), 10);
        // The first and last frame indices are taken across all of the node's lists.
        EXPECT_EQ(pMoving->getFirstFrameIndex(), 0);
        EXPECT_EQ(pMoving->getLastFrameIndex(), 10);

        ActionNode* pTinted = nodeAt(pSlide, 1);
        ASSERT_EQ(pTinted->getFrameList(ActionFrame::kTint)->count(), 1u);
        const _gxColor3B tint = static_cast<ActionTintFrame*>(frameAt(pTinted, ActionFrame::kTint, 0))->getColor();
        EXPECT_EQ(tint.r, 10);
        // Only the tint differs between the two forms: green and blue come out 255 from the binary
        // file.
        EXPECT_EQ(tint.g, binary ? 255 : 20);
        EXPECT_EQ(tint.b, binary ? 255 : 30);
        ActionFrame* pBezier = frameAt(pTinted, ActionFrame::kScale, 1);
        EXPECT_EQ(pBezier->getEasingType(), -1);
        EXPECT_EQ(pBezier->getEasingParameter(), (std::vector<float>{0, 0, 1, 1}));

        // Without a name the object's name is empty; a tag no widget has
        // leaves its node without a target, which plays nothing.
        ActionObject* pNameless = objectAt(pList, 1);
        EXPECT_STREQ(pNameless->getName(), "");
        EXPECT_FALSE(pNameless->getLoop());
        ActionNode* pUnbound = nodeAt(pNameless, 0);
        EXPECT_EQ(pUnbound->getTargetNode(), nullptr);
        // With no target no action is built, and play leaves the node done at once.
        EXPECT_EQ(pUnbound->buildAction(), nullptr);
        pUnbound->play();
        EXPECT_TRUE(pUnbound->isDone());
    }
}

TEST_F(TimelineActionTest, UpdateToTimeShowsTheWidgetAsItIsAtThatTime)
{
    // Frame 10 at 0.1 s per frame lies at 1.0 s, so 0.5 s is halfway: (50, 20).
    JsonAnimation json(R"({"animation":{"actionlist":[{"name":"move","unittime":0.1,"actionnodelist":[
        {"ActionTag":1,"actionframelist":[{"frameid":0,"positionx":0,"positiony":0},
                                          {"frameid":10,"positionx":100,"positiony":40}]}]}]}})");
    ActionManager* pManager = ActionManager::sharedManager();
    pManager->loadActionsFromJson("move.json", json.animation(), m_pRoot);
    ActionNode* pMoving = nodeAt(objectAt(pManager->getActionList("move.json"), 0), 0);
    ui::Widget* pWidget = m_pWidgets[1];

    EXPECT_TRUE(pMoving->updateToTime(0.5f));
    EXPECT_FLOAT_EQ(pWidget->getPosition().x, 50);
    EXPECT_FLOAT_EQ(pWidget->getPosition().y, 20);
    EXPECT_TRUE(pMoving->updateToTime(1.0f));
    EXPECT_FLOAT_EQ(pWidget->getPosition().x, 100);
    EXPECT_FLOAT_EQ(pWidget->getPosition().y, 40);
    pWidget->setPosition(GXPoint(7, 8));
    // Past the last frame updateToTime returns false and leaves the widget where the test put it.
    EXPECT_FALSE(pMoving->updateToTime(2.0f));
    EXPECT_FLOAT_EQ(pWidget->getPosition().x, 7);
}

TEST_F(TimelineActionTest, UpdateToTimeTakesTheAnswerOfTheLastListThatDecided)
{
    GXArray* pList = loadFixture(false);
    ASSERT_NE(pList, nullptr);
    ActionObject* pSlide = objectAt(pList, 0);

    // The move list reaches time 0.5, but the fade list's first frame (10)
    // lies ahead of it: the widget takes that frame's opacity, and false.
    EXPECT_FALSE(nodeAt(pSlide, 0)->updateToTime(0.5f));
    EXPECT_FLOAT_EQ(m_pWidgets[1]->getPosition().x, 50);
    EXPECT_EQ(m_pWidgets[1]->getOpacity(), 44);

    // Before the tint's first frame (5) the widget already shows its colour.
    EXPECT_FALSE(nodeAt(pSlide, 1)->updateToTime(0.2f));
    EXPECT_EQ(m_pWidgets[2]->getColor().g, 20);

    // Between rotations 30 and 390 the widget is half a turn past 30.
    EXPECT_TRUE(nodeAt(pSlide, 2)->updateToTime(0.5f));
    EXPECT_FLOAT_EQ(m_pWidgets[3]->getRotation(), 210);
}

TEST_F(TimelineActionTest, PlayRunsEveryKindOnTheTickedClock)
{
    GXArray* pList = loadFixture(false);
    ASSERT_NE(pList, nullptr);
    ActionNode* pMoving = nodeAt(objectAt(pList, 0), 0);
    ui::Widget* pWidget = m_pWidgets[1];
    pMoving->play();
    EXPECT_FALSE(pMoving->isDone());
    // The first tick starts the actions; time runs from the next one.
    ticks(2);
    // The fade list's only frame is at index 10, yet applies at once.
    EXPECT_EQ(pWidget->getOpacity(), 44);
    EXPECT_LT(pWidget->getPosition().x, 5);
    // After 31 ticks, one of them starting the actions, the widget is near halfway through the 1 s
    // move, so each later tick advances about 1/60 s.
    ticks(29);
    EXPECT_NEAR(pWidget->getPosition().x, 50, 1);
    EXPECT_NEAR(pWidget->getPosition().y, 20, 1);
    // Seventy ticks in all run past the 1 s move, which ends on the last frame and leaves the node
    // done.
    ticks(40);
    EXPECT_FLOAT_EQ(pWidget->getPosition().x, 100);
    EXPECT_FLOAT_EQ(pWidget->getPosition().y, 40);
    EXPECT_TRUE(pMoving->isDone());

    // Stopped halfway, the widget stays where it was.
    pMoving->play();
    ticks(30);
    pMoving->stop();
    const float stoppedAt = pWidget->getPosition().x;
    ticks(30);
    EXPECT_FLOAT_EQ(pWidget->getPosition().x, stoppedAt);
}

TEST_F(TimelineActionTest, AFirstFrameLaterOnTheTimelineAppliesAtOnce)
{
    JsonAnimation json(R"({"animation":{"actionlist":[{"name":"late","unittime":0.1,"actionnodelist":[
        {"ActionTag":2,"actionframelist":[{"frameid":10,"positionx":30,"positiony":60},
                                          {"frameid":20,"positionx":90,"positiony":60}]}]}]}})");
    ActionManager* pManager = ActionManager::sharedManager();
    pManager->loadActionsFromJson("late.json", json.animation(), m_pRoot);
    ActionNode* pNode = nodeAt(objectAt(pManager->getActionList("late.json"), 0), 0);
    pNode->play();
    ticks(2);
    // The first frame, at 1.0 s, applies at once, and the move toward (90, 60) has just begun, so
    // x is at least 30 but below 32.
    EXPECT_GE(m_pWidgets[2]->getPosition().x, 30);
    EXPECT_LT(m_pWidgets[2]->getPosition().x, 32);
    EXPECT_FLOAT_EQ(m_pWidgets[2]->getPosition().y, 60);
}

TEST_F(TimelineActionTest, TheLongestNodeSpanTimesTheUnitTimeIsTheTotal)
{
    struct Case {
        const char* what;
        const char* unitTime;
        float total;
    };
    // Node 1 spans frames 0 to 30 and node 2 frames 10 to 20; the longer span, 30, times 0.1 gives
    // 3.0, and with no unit time the total is 0.
    const Case cases[] = {{"unit 0.1", R"("unittime":0.1,)", 3.0f}, {"no unit time", "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JsonAnimation json(std::string(R"({"animation":{"actionlist":[{"name":"spans",)") + c.unitTime +
                           R"("actionnodelist":[
            {"ActionTag":1,"actionframelist":[{"frameid":0,"rotation":0},{"frameid":30,"rotation":90}]},
            {"ActionTag":2,"actionframelist":[{"frameid":10,"scalex":1,"scaley":1},{"frameid":20,"scalex":2}]}]}]}})");
        ActionManager* pManager = ActionManager::sharedManager();
        pManager->loadActionsFromJson("spans.json", json.animation(), m_pRoot);
        ActionObject* pObject = objectAt(pManager->getActionList("spans.json"), 0);
        EXPECT_FLOAT_EQ(pObject->getTotalTime(), c.total);
        // A scale entry without "scaley" scales y to 0.
        ActionNode* pScaled = nodeAt(pObject, 1);
        EXPECT_FLOAT_EQ(static_cast<ActionScaleFrame*>(frameAt(pScaled, ActionFrame::kScale, 1))->getScaleY(), 0);
    }
}

TEST_F(TimelineActionTest, ANodeAnimatesTheFirstWidgetWithItsTagDepthFirst)
{
    JsonAnimation json(R"({"animation":{"actionlist":[{"name":"twins","actionnodelist":[
        {"ActionTag":1,"actionframelist":[{"frameid":0,"positionx":1,"positiony":1}]}]}]}})");
    ActionManager* pManager = ActionManager::sharedManager();
    pManager->loadActionsFromJson("twins.json", json.animation(), m_pRoot);
    // The depth-first search reaches widget 1 before the twin under widget 3.
    EXPECT_EQ(nodeAt(objectAt(pManager->getActionList("twins.json"), 0), 0)->getTargetNode(), m_pWidgets[1]);
}

TEST_F(TimelineActionTest, AnimationsAreKeptByFileNameAndFreedWhenReplacedOrPurged)
{
    JsonAnimation json(R"({"animation":{"actionlist":[{"name":"one","actionnodelist":[]}]}})");
    ActionManager* pManager = ActionManager::sharedManager();
    pManager->loadActionsFromJson("UI/brimvaleUI/Equipment.json", json.animation(), m_pRoot);
    GXArray* pFirst = pManager->getActionList("Equipment.json");
    ASSERT_NE(pFirst, nullptr);
    ActionObject* pKept = objectAt(pFirst, 0);
    // The extra retain keeps the object alive so its count can be read after the manager lets go
    // of it.
    pKept->retain();
    // The same name from another folder replaces the list and frees it.
    pManager->loadActionsFromJson("other/Equipment.json", json.animation(), m_pRoot);
    // A tick drains the autorelease pool; a count of 1 means only this test's retain remains.
    tick();
    EXPECT_EQ(pKept->retainCount(), 1u);
    pKept->release();

    // A file without animations keeps an empty list under its name.
    JsonAnimation none(R"({"animation":{}})");
    pManager->loadActionsFromJson("none.json", none.animation(), m_pRoot);
    ASSERT_NE(pManager->getActionList("none.json"), nullptr);
    EXPECT_EQ(pManager->getActionList("none.json")->count(), 0u);

    pKept = objectAt(pManager->getActionList("Equipment.json"), 0);
    pKept->retain();
    // Purging drops every list; a later sharedManager call gives a manager holding none of them.
    ActionManager::purgeSharedManager();
    tick();
    EXPECT_EQ(pKept->retainCount(), 1u);
    pKept->release();
    EXPECT_EQ(ActionManager::sharedManager()->getActionList("Equipment.json"), nullptr);
    EXPECT_EQ(ActionManager::sharedManager()->getActionList("none.json"), nullptr);
}

TEST_F(TimelineActionTest, TimelineActionDataCarriesTheTag)
{
    studio::timeline::TimelineActionData* pData = studio::timeline::TimelineActionData::create(7);
    ASSERT_NE(pData, nullptr);
    EXPECT_EQ(pData->getActionTag(), 7);
    pData->setActionTag(8);
    EXPECT_EQ(pData->getActionTag(), 8);
}

}  // namespace
}  // namespace gx::test
