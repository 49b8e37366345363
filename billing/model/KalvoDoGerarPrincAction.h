// The rights catalogue of the finance host (7): the suite's shared rights, then the billing module's fourteen.
#pragma once

class TnActionList;

// Appends the shared rights and then the billing rights, in their fixed order, each an action with Tag 3.
void KalvoDoGerarPrincAction(TnActionList &list);
