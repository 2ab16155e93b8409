/*
 * Forwards both round-over counter reads to the shared counter readers with the game window and
 * anchor.
 */
#include "recog/CounterReaders.h"
#include "screen/GameScreen.h"

int32_t GameScreen::ReadRoundTokens() {
    return ::ReadRoundTokens(m_textRecog, m_hGame, m_nAnchorX, m_nAnchorY);
}

int32_t GameScreen::ReadRoundScore() {
    return ::ReadRoundScore(m_textRecog, m_hGame, m_nAnchorX, m_nAnchorY);
}
