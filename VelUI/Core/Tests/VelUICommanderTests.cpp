/*
 * Checks how commanders are linked into a chain and in which order they are asked. A commander has
 * one link above, one below and possibly a sub-chain at its side; a request goes to the link below
 * first, then to the sub-chain, the commander itself and its delegate, until one of them takes it.
 * The logging commanders write their calls to one shared log, so a test compares a whole walk at
 * once. The later tests hang links below an application, where changes reach the menu bar and text
 * input follows the chain.
 */
#include "CoreTestSupport.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUISubChainCommander.h"
#include "VelSys/FourCharCode.h"

using namespace VelUI;
using namespace VelUITest;
using VelSys::FourCC;

namespace {

// A chain top -> middle -> bottom, without an application.
struct ThreeLinks {
  // Declared before the commanders, which are constructed with it, so it is built first and
  // destroyed last.
  Log log;
  LoggingCommander top{"top", log};
  LoggingCommander middle{"middle", log};
  LoggingCommander bottom{"bottom", log};
  ThreeLinks()
  {
    top.SetSubCommander(&middle);
    middle.SetSubCommander(&bottom);
    // Drops whatever linking has logged, so a test sees only its own calls.
    log.clear();
  }
};

} // namespace

TEST(VelUICommander, LinksBelowAndAboveTheSubCommander)
{
  Log log;
  LoggingCommander top("top", log), a("a", log), b("b", log), c("c", log);
  top.AppendSubCommander(&a);
  top.AppendSubCommander(&b);
  EXPECT_EQ(top.GetSubCommander(), &a);
  EXPECT_EQ(a.GetSubCommander(), &b);
  EXPECT_EQ(b.GetSuperCommander(), &a);
  // Appending goes to the end of the chain and gave top, a, b. Inserting goes directly below the
  // commander, which makes it top, c, a, b.
  top.InsertSubCommander(&c);
  EXPECT_EQ(top.GetSubCommander(), &c);
  EXPECT_EQ(c.GetSubCommander(), &a);
  EXPECT_EQ(a.GetSuperCommander(), &c);
  // One notice for each of the three; being pushed down by `c` does not count as a second one for
  // `a`.
  EXPECT_EQ(a.added + b.added + c.added, 3);
  EXPECT_TRUE(top.IsSubCommander(&b));
  EXPECT_FALSE(b.IsSubCommander(&top));
}

TEST(VelUICommander, RemovingAMiddleLinkJoinsItsNeighbours)
{
  ThreeLinks chain;
  // Linking may already have raised the counter, so the removal is measured against this value and
  // has to add exactly 1.
  const int changes = chain.middle.changes;
  chain.middle.RemoveFromCommandChain();
  EXPECT_EQ(chain.top.GetSubCommander(), &chain.bottom);
  EXPECT_EQ(chain.bottom.GetSuperCommander(), &chain.top);
  EXPECT_FALSE(chain.middle.IsInCommandChain());
  EXPECT_EQ(chain.middle.removed, 1);
  EXPECT_EQ(chain.middle.changes, changes + 1);
}

TEST(VelUICommander, DisconnectingKeepsTheLinksBelow)
{
  ThreeLinks chain;
  // Cuts only the link above. Unlike a removal, it leaves `bottom` below `middle`, does not join
  // it to `top`, and gives no removed notice.
  chain.middle.DisconnectFromCommandChain();
  EXPECT_EQ(chain.top.GetSubCommander(), nullptr);
  EXPECT_EQ(chain.middle.GetSuperCommander(), nullptr);
  EXPECT_EQ(chain.middle.GetSubCommander(), &chain.bottom);
  EXPECT_EQ(chain.middle.removed, 0);
}

TEST(VelUICommander, DestroyingALinkClosesTheGap)
{
  Log log;
  LoggingCommander top("top", log), bottom("bottom", log);
  {
    LoggingCommander middle("middle", log);
    top.SetSubCommander(&middle);
    middle.SetSubCommander(&bottom);
  }
  EXPECT_EQ(top.GetSubCommander(), &bottom);
  EXPECT_EQ(bottom.GetSuperCommander(), &top);
}

TEST(VelUICommander, DestroyingAnOwnerOfASubChainFreesItsMembers)
{
  Log log;
  LoggingCommander member("member", log);
  {
    // The inner scope destroys the owner while its member lives on. The member must lose its link
    // upwards, or it would point at a destroyed object.
    VelUISubChainCommander owner;
    owner.InsertSubChainCommander(&member);
    EXPECT_TRUE(owner.IsSubCommander(&member));
  }
  EXPECT_EQ(member.GetSuperCommander(), nullptr);
}

TEST(VelUICommander, TheLastInsertedSubChainMemberHangsDirectlyBelowTheHead)
{
  Log log;
  VelUISubChainCommander owner;
  LoggingCommander first("first", log), second("second", log);
  owner.InsertSubChainCommander(&first);
  owner.InsertSubChainCommander(&second);
  VelUICommander* head = owner.GetSubChain();
  EXPECT_EQ(head->GetSuperCommander(), &owner);
  EXPECT_EQ(head->GetSubCommander(), &second);
  EXPECT_EQ(second.GetSubCommander(), &first);

  // `first` is already a member, below `second`. Replacing takes it out of that place and makes it
  // the only member, so the chain head, second, first becomes head, first, and `second` is left
  // without links.
  owner.ReplaceSubChainCommander(&first);
  EXPECT_EQ(head->GetSubCommander(), &first);
  EXPECT_EQ(first.GetSubCommander(), nullptr);
  EXPECT_EQ(second.GetSuperCommander(), nullptr);
  // The newcomer was let go by the link that held it.
  EXPECT_EQ(second.GetSubCommander(), nullptr);
}

TEST(VelUICommander, AsksSubCommanderThenSubChainThenSelfThenDelegate)
{
  Log log;
  LoggingCommander link("link", log), sub("sub", log), member("member", log);
  link.SetSubCommander(&sub);
  link.InsertSubChainCommander(&member);
  log.clear();
  VelUIMenuItem item(FourCC("copy"));
  EXPECT_FALSE(link.ExecuteMenuItem(item));
  EXPECT_EQ(log, (Log{"sub.ExecuteSelf", "sub.ExecuteDelegate", "member.ExecuteSelf", "member.ExecuteDelegate",
                      "link.ExecuteSelf", "link.ExecuteDelegate"}));

  log.clear();
  // The walk now ends at the member: its delegate and `link` itself are no longer asked, while
  // `sub` still comes before it.
  member.takesMenuItems = true;
  EXPECT_TRUE(link.ExecuteMenuItem(item));
  EXPECT_EQ(log.back(), "member.ExecuteSelf");
}

TEST(VelUICommander, ADeactivatedLinkPassesOnButIsNotAsked)
{
  ThreeLinks chain;
  chain.middle.DeactivateCommander();
  VelUIMenuItem item(FourCC("past"));
  chain.log.clear();
  // The request passes through `middle` to reach `bottom`, but neither the hook nor the delegate
  // of `middle` appears in the log.
  EXPECT_FALSE(chain.top.ExecuteMenuItem(item));
  EXPECT_EQ(chain.log, (Log{"bottom.ExecuteSelf", "bottom.ExecuteDelegate", "top.ExecuteSelf", "top.ExecuteDelegate"}));

  chain.bottom.takesMenuItems = true;
  EXPECT_TRUE(chain.top.ExecuteMenuItem(item));
  EXPECT_TRUE(chain.middle.IsDeactivated());
  chain.middle.ReactivateCommander();
  EXPECT_FALSE(chain.middle.IsDeactivated());
}

TEST(VelUICommander, ALinkInModalModeDisablesWhatItsSubCommanderEnables)
{
  ThreeLinks chain;
  chain.bottom.enablesMenuItems = true;
  chain.middle.StartModalMode();
  VelUIMenuItem item(FourCC("copy"));
  item.Disable();
  // `bottom` enables the item, and `middle` disables it again on the way back. The answer remains
  // true, since the update was handled.
  EXPECT_TRUE(chain.top.UpdateMenuItem(item));
  EXPECT_FALSE(item.IsEnabled());
  // Nothing above the modal link is asked once the update is handled.
  EXPECT_EQ(chain.log, (Log{"bottom.UpdateSelf"}));

  chain.middle.EndModalMode();
  EXPECT_TRUE(chain.top.UpdateMenuItem(item));
  EXPECT_TRUE(item.IsEnabled());
}

TEST(VelUICommander, TheDelegateAnswerEscapesTheModalRule)
{
  Log log;
  LoggingCommander link("link", log);
  link.delegateTakes = true;
  link.StartModalMode();
  VelUIMenuItem item(FourCC("copy"));
  // The link itself declines, then its delegate takes the update. The link's own modal mode does
  // not disable the item after that.
  EXPECT_TRUE(link.UpdateMenuItem(item));
  EXPECT_TRUE(item.IsEnabled());
  EXPECT_EQ(log, (Log{"link.UpdateSelf", "link.UpdateDelegate"}));
}

TEST(VelUICommander, ALinkInModalModeStopsRawKeysAndEventsAfterItsSubCommander)
{
  Log log;
  LoggingCommander link("link", log), sub("sub", log), member("member", log);
  link.SetSubCommander(&sub);
  link.InsertSubChainCommander(&member);
  link.StartModalMode();
  log.clear();

  // `sub` is asked and declines; then the modal link ends the walk with false, before the member,
  // the link itself or a delegate gets a turn.
  EXPECT_FALSE(link.HandleRawKeyDown(KeyboardActionParameters(36, 0, '\r')));
  VelUIEvent event(FourCC("keyd"));
  link.RouteEvent(event);
  EXPECT_FALSE(event.IsHandled());
  EXPECT_EQ(log, (Log{"sub.RawKey", "sub.HandleEvent"}));

  // Menu commands and text input still reach the sub-chain and the link itself.
  log.clear();
  VelUIMenuItem item(FourCC("quit"));
  link.ExecuteMenuItem(item);
  link.HandleUnicodeTextInput(UnicodeTextInputParameters{u"a"});
  EXPECT_EQ(log, (Log{"sub.ExecuteSelf", "sub.ExecuteDelegate", "member.ExecuteSelf", "member.ExecuteDelegate",
                      "link.ExecuteSelf", "link.ExecuteDelegate", "sub.Text", "member.Text", "link.Text"}));
}

TEST(VelUICommander, RoutesAnEventUntilALinkTakesIt)
{
  ThreeLinks chain;
  chain.middle.takesEvents = true;
  VelUIEvent event(FourCC("keyd"));
  chain.top.RouteEvent(event);
  EXPECT_TRUE(event.IsHandled());
  EXPECT_EQ(chain.log, (Log{"bottom.HandleEvent", "middle.HandleEvent"}));

  chain.log.clear();
  // The event is still marked as handled from the first pass, so no link is asked again.
  chain.top.RouteEvent(event);
  EXPECT_TRUE(chain.log.empty());
}

TEST(VelUICommander, HandleMenuItemUpdateAsksOnlyTheLinkItself)
{
  ThreeLinks chain;
  VelUIMenuItem item(FourCC("copy"));
  // Neither `bottom` nor the delegate is consulted, unlike with UpdateMenuItem.
  EXPECT_FALSE(chain.middle.HandleMenuItemUpdate(item));
  EXPECT_EQ(chain.log, (Log{"middle.UpdateSelf"}));
}

TEST_F(ApplicationTest, AChangeOfTheApplicationsChainUpdatesTheMenuBarOnce)
{
  LoggingCommander link("link", log);
  application->AppendSubCommander(&link);
  EXPECT_EQ(menuBar.updates, 1);
  // The notice goes to the top of the chain, here the application, and not to the link that was
  // added. In the loose chain below, `loose` is the top and so counts the change itself.
  EXPECT_EQ(link.changes, 0);
  EXPECT_TRUE(link.IsOnDuty());

  // A chain that does not end at the application leaves the menu bar alone.
  LoggingCommander loose("loose", log), below("below", log);
  loose.SetSubCommander(&below);
  EXPECT_EQ(menuBar.updates, 1);
  EXPECT_EQ(loose.changes, 1);
  EXPECT_FALSE(below.IsOnDuty());
  link.RemoveFromCommandChain();
}

TEST_F(ApplicationTest, ChangesWhileSuspendedGiveOneNoticeOnTheResumingLink)
{
  LoggingCommander a("a", log), b("b", log), c("c", log);
  // The suspension is counted for all commanders together, so it can begin on the application and
  // end on `c`.
  application->SuspendChangeNotifications();
  application->AppendSubCommander(&a);
  a.SetSubCommander(&b);
  b.AppendSubCommander(&c);
  EXPECT_EQ(a.added + b.added + c.added, 3);
  // This inner pair takes the count from 1 to 2 and back to 1, so the change between them stays
  // silent as well.
  a.SuspendChangeNotifications();
  a.DeactivateCommander();
  a.ResumeChangeNotifications();
  EXPECT_EQ(menuBar.updates, 0);
  // Brings the count to 0. Three links and one deactivation have piled up by now, yet they give
  // one menu bar update and one notice, on the link that resumes.
  c.ResumeChangeNotifications();
  EXPECT_EQ(menuBar.updates, 1);
  EXPECT_EQ(a.changes + b.changes, 0);
  EXPECT_EQ(c.changes, 1);

  // Nothing pending: a further resume pair is silent.
  c.SuspendChangeNotifications();
  c.ResumeChangeNotifications();
  EXPECT_EQ(menuBar.updates, 1);
  EXPECT_EQ(VelUICommander::GetNotifyChangeCounter(), 0);
  a.RemoveFromCommandChain();
}

TEST_F(ApplicationTest, TextInputModeFollowsTheActiveLinksOfTheChain)
{
  LoggingCommander field("field", log);
  application->AppendSubCommander(&field);
  // Read after the link is added, so that only the effect of BeginTextInputMode is measured.
  const int begins = ApplicationHalf().beginTextInputCount;
  field.BeginTextInputMode();
  EXPECT_TRUE(application->IsTextInputActive());
  EXPECT_EQ(ApplicationHalf().beginTextInputCount, begins + 1);

  field.DeactivateCommander();
  EXPECT_FALSE(application->IsTextInputActive());
  // The field kept its text input mode while deactivated, so reactivating it is enough;
  // BeginTextInputMode is not called again.
  field.ReactivateCommander();
  EXPECT_TRUE(application->IsTextInputActive());
  field.EndTextInputMode();
  EXPECT_FALSE(application->IsTextInputActive());
  field.RemoveFromCommandChain();
}

TEST_F(ApplicationTest, TextInputModeReleasesTheSpaceBarModifier)
{
  LoggingCommander field("field", log);
  application->AppendSubCommander(&field);
  // Two bits are set: beginning text input must clear 0x80000000 and leave 0x100 alone.
  VelUIApplication::sKeyModifiers = 0x80000000u | 0x100;
  field.BeginTextInputMode();
  EXPECT_EQ(VelUIApplication::sKeyModifiers, 0x100u);
  // The modifiers are static and would otherwise carry over into later tests.
  VelUIApplication::sKeyModifiers = 0;
  field.RemoveFromCommandChain();
}
