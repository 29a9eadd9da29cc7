// The entry of the programs that link one area of the game with only the
// areas below it (game/CMakeLists.txt): they exist to be linked, never run.
int main()
{
    return 0;
}
