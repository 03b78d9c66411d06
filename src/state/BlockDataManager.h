// The state of one game apart from its views: live and saved sets, scoring, combos, piece
// generation, the save file and the tutorial script.
#pragma once

#include "model/BalanceTable.h"
#include "model/Board.h"
#include "model/BonusBlockArea.h"
#include "model/Group.h"
#include "model/MVec2.h"
#include "model/ModelTypes.h"
#include "model/WaitingQueueArea.h"
#include "state/GameStateSet.h"
#include "state/GameTally.h"
#include "state/SavedGame.h"
#include "state/StrRandomBlockVarek.h"

#include <string>
#include <vector>

class BlockDataManager {
public:
    // The settings key of the best score's second copy (overlay, leaderboard, lost save file).
    static constexpr const char* kHiScoreKey = "hiscore_userdef";

    BlockDataManager();
    // Deliberately not virtual: the manager is a value member of the game layer and is never
    // deleted through a pointer.
    ~BlockDataManager();

    // ---- Live set. The accessors are virtual so a test or a tool can observe the state. ----
    virtual ERandomType getRandomType() const;
    virtual void setRandomType(ERandomType value);
    virtual int getComboScore() const;
    virtual void setComboScore(int value);
    virtual int getComboCount() const;
    virtual void setComboCount(int value);
    virtual bool getIsComboing() const;
    virtual void setIsComboing(bool value);
    virtual int getChanceCount() const;
    virtual void setChanceCount(int value);
    virtual Board getBoard() const;
    virtual void setBoard(Board value);
    virtual BonusBlockArea getBonusBlockArea() const;
    virtual void setBonusBlockArea(BonusBlockArea value);
    virtual WaitingQueueArea getWaitingQueueArea() const;
    virtual void setWaitingQueueArea(WaitingQueueArea value);
    virtual bool getAlreadySaved() const;
    virtual void setAlreadySaved(bool value);
    virtual int getBonusBlockCount() const;
    virtual void setBonusBlockCount(int value);
    virtual int getCollectedGroup() const;
    virtual void setCollectedGroup(int value);
    virtual int getFreeBlockCount() const;
    virtual void setFreeBlockCount(int value);
    virtual int getCreatableNum() const;
    virtual void setCreatableNum(int value);
    virtual int getCurrScore() const;
    virtual void setCurrScore(int value);
    virtual int getHiScore() const;
    virtual void setHiScore(int value);
    virtual bool getIsHiScoreShowed() const;
    virtual void setIsHiScoreShowed(bool value);
    virtual int getBlockMCount() const;
    virtual void setBlockMCount(int value);

    // ---- Saved set: the last checkpoint, which is what the save file holds. ----
    virtual bool getSaveIsGameOver() const;
    virtual void setSaveIsGameOver(bool value);
    virtual Board getSaveBoard() const;
    virtual void setSaveBoard(Board value);
    virtual BonusBlockArea getSaveBonusArea() const;
    virtual void setSaveBonusArea(BonusBlockArea value);
    virtual WaitingQueueArea getSaveWaitingQueueArea() const;
    virtual void setSaveWaitingQueueArea(WaitingQueueArea value);
    virtual bool getSaveAlreadySaved() const;
    virtual void setSaveAlreadySaved(bool value);
    virtual int getSaveBonusCount() const;
    virtual void setSaveBonusCount(int value);
    virtual int getSaveCollectedGroup() const;
    virtual void setSaveCollectedGroup(int value);
    virtual int getSaveFreeBlockCount() const;
    virtual void setSaveFreeBlockCount(int value);
    virtual int getSaveCreatableNum() const;
    virtual void setSaveCreatableNum(int value);
    virtual int getSaveCurrScore() const;
    virtual void setSaveCurrScore(int value);
    virtual int getSaveHiScore() const;
    virtual void setSaveHiScore(int value);
    virtual bool getSaveIsHiScoreShowed() const;
    virtual void setSaveIsHiScoreShowed(bool value);
    virtual int getSaveBlockMCount() const;
    virtual void setSaveBlockMCount(int value);

    // ---- Tutorial state. ----
    virtual std::vector<MVec2> getHintBlocks() const;
    virtual void setHintBlocks(std::vector<MVec2> value);
    virtual int getTutStep() const;
    virtual void setTutStep(int value);

    // ---- Balance: the generators' weights and the scoring numbers this game plays by. ----
    void setBalanceTable(const BalanceTable& table);
    const BalanceTable& getBalanceTable() const;

    // ---- Life cycle. ----
    // Starts a game with the strategy chosen by setRandomType: a fresh game, then (outside the
    // tutorial) the saved game when there is one to resume.
    void init();
    void initGameData();
    void initSaveGameData();
    void clear();
    void initWaitingQueueArea();
    void initBonusBlockArea();
    void initBoard();
    void initScore();

    // ---- Score and combo. ----
    void addScore(int points);
    void startCombo();
    void addCombo();
    int calculateComboScore() const;
    void onMergeCompleted();
    void resetCombo();

    // ---- Counters. ----
    void collectedGroup();
    void countUpBonusGroup();
    // The gift bar in percent, 0..100; five count-ups fill it.
    int getGiftProgress() const;

    // ---- Piece generation. ----
    void initWaitingQueueAreaWithLomir();
    EGroupType getRandomGroupTypeLomir();
    EBlockNum getRandomBlockNumLomir();
    void fillRandomPackLomir();
    void initWaitingQueueAreaWithVarek();
    int getBlockRateVarek() const;
    std::vector<StrRandomBlockVarek> getRandomGroupSizeVarek(int total) const;
    EBlockNum getRandomBlockNumVarek();
    void initBonusBlockAreaWithVarek();
    void initBoardNormal();
    static bool checkExistInList(std::vector<int> list, int value);
    static std::string logVectorInt(std::vector<int> list);

    // ---- Save file and best score. ----
    // Copies the live set into the saved set, records a new best made since the game started
    // (saved best and settings) and writes the save file.
    void backup();
    // Loads the save file into the saved set and, unless it holds a finished game, resumes it.
    // The best score is the higher of the save file's and the settings' (see chooseBestScore).
    void restore();
    void logGameData() const;
    // Records a new best score in the settings and on the leaderboard.
    void saveScore();
    // The statistics' figures of the game in play and of the saved set (the last checkpoint,
    // which after a start is the save file's game, over or not). The highest number made is the
    // creatable number once a merge has raised it past the 2 every game starts from.
    GameTally liveTally() const;
    GameTally savedTally() const;
    // The save file's path: the writable directory followed by "data.sav".
    static std::string saveFilePath();
    // Whether the player got past the tutorial, as the save file and the best score show it: a
    // game in progress, or a best above 0 in either copy, is only made after the tutorial. Lets
    // the start-up see the tutorial as done when the settings that said so are lost. A refused
    // save file is set aside here already (SaveFile::readKeepingRefused), before a tutorial
    // could save over it.
    static bool hasPlayedPastTutorial();

    // ---- Tutorial script. ----
    void initTutorialHint();
    void initBoardWithTutorial();
    void initWaitingQueueAreaWithTut();
    void initNextTutorial();
    void initAfterTutorial();

private:
    // The saved set as the save file's record.
    SavedGame savedGame() const;
    // Raises the saved best and the settings' copy to the current score when it beats the best
    // the game started with.
    void recordBestScore();
    // The best score at start: the higher of the save file's and the settings' copies.
    int chooseBestScore(int savedBest);
    void setGameManagerCurrentScore() const;

    // Live set: the generation strategy, the combo and chance counters, which are never saved,
    // and the game in play.
    ERandomType m_randomType = eRandomLomir;
    int m_comboScore = 0;
    int m_comboCount = 0;
    bool m_isComboing = false;
    int m_chanceCount = 0;
    GameStateSet m_live;

    // Saved set: the last checkpoint, which is what the save file holds, and whether it is a
    // finished game (a flag with no live twin).
    GameStateSet m_saved;
    bool m_saveIsGameOver = false;

    // Tutorial.
    std::vector<MVec2> m_hintBlocks;
    int m_tutStep = 0;

    // The built-in values unless the program was started with a balance file.
    BalanceTable m_balance;
};
