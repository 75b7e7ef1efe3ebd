#pragma once

// Deletes the temporary table files "MDBWStringList*.db" in the current folder,
// each with its ".px" companion. Files that cannot be deleted stay, silently.
void DeleteTableFiles();

void UDBWStringListShutDown();
