#include "data/GameManager.hpp"

#include "engine/resources/FileUtils.hpp"

GameManager& GameManager::sharedGameManager()
{
    static GameManager* instance = new GameManager();  // never destroyed: lives as long as the process
    return *instance;
}

GameManager::GameManager() : m_gameData(GameData::create()) {}

bool GameManager::isFileExist(const std::string& path) const { return engine::FileUtils::shared().isFileExist(path); }
