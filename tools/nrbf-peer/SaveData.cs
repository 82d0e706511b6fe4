// The save record exactly as the game's file stores it, in a library named like the one our
// stream's library record names ("MissingLine, Version=1.0.0.0, Culture=neutral,
// PublicKeyToken=null"), so BinaryFormatter reads our files and we read its files.
using System;
using System.Collections.Generic;
using System.Reflection;

[assembly: AssemblyVersion("1.0.0.0")]
[assembly: AssemblyCulture("")]

[Serializable]
public class SaveData
{
    public int savedInt;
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
    public int carpetChoosedSaved;
}
