// An older save record, as a build of the game before the carpet could be chosen would have
// written it, with the coins as a long: built on its own as MissingLine.exe (the same assembly
// name as the game's record) so that BinaryFormatter writes a stream our reader must take the
// way BinaryFormatter reads it: the missing member left at its default, the long read as an int.
//   MissingLine.exe OUT
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]
[assembly: AssemblyCulture("")]

[Serializable]
public class SaveData
{
    public long savedInt;
    public float savedFloat;
    public List<int> savedList;
    public List<int> wallSavedList;
    public List<int> floorSavedList;
    public List<int> sofarSavedList;
    public List<int> carpetSavedList;
    public List<int> windowSavedList;
    public int wallChoosedSaved;
    public int floorChoosedSaved;
    public int windowChoosedSaved;
    public int sofarChoosedSaved;
}

static class OlderWriter
{
    static List<int> Of(params int[] items) { return new List<int>(items); }

    static int Main(string[] args)
    {
        var d = new SaveData();
        d.savedInt = 135; d.savedFloat = 3;
        d.savedList = new List<int>();
        for (int level = 1; level <= 23; ++level) d.savedList.Add(level);
        d.wallSavedList = Of(0, 2); d.floorSavedList = Of(0); d.sofarSavedList = Of(0, 1);
        d.carpetSavedList = Of(0); d.windowSavedList = Of(0, 3);
        d.wallChoosedSaved = 2; d.floorChoosedSaved = 0; d.windowChoosedSaved = 3; d.sofarChoosedSaved = 1;
        using (var file = File.Create(args[0])) new BinaryFormatter().Serialize(file, d);
        return 0;
    }
}
