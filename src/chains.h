// chains: chain quest records and the chain file saves/chain_quests.txt.
// Depends on: storage. No raylib.
#pragma once

void ChainLoad(void);
