// EventMenuNodeDelegate: what the in-story menu reports to the story scene. The menu decides
// nothing about the story; every choice comes here. Skip modes change only through
// eventMenuDidChangeSkipMode, so the menu's toggle and the story never disagree.
#pragma once

class EventMenuNode;

enum kEventSkipMode : int {
    kEventSkipModeNone = 0,
    kEventSkipModeKidoku = 1,   // skip text read before
    kEventSkipModeAll = 2,      // skip every text
    kEventSkipModeAuto = 3,     // advance by itself
};

class EventMenuNodeDelegate {
public:
    virtual ~EventMenuNodeDelegate() = default;
    virtual void eventMenuWillShow(EventMenuNode* menu, bool bottom) = 0;
    virtual void eventMenuDidShow(EventMenuNode* menu) = 0;
    virtual void eventMenuWillDismiss(EventMenuNode* menu) = 0;
    virtual void eventMenuDidDismiss(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectSave(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectLoad(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectSetting(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectWord(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectManual(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectHelp(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectTitle(EventMenuNode* menu) = 0;
    virtual void eventMenuDidSelectHistory(EventMenuNode* menu) = 0;
    virtual void eventMenuDidChangeSkipMode(EventMenuNode* menu, kEventSkipMode mode) = 0;
};
