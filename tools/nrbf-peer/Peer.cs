// nrbf-peer: BinaryFormatter on the other side of our save file, for tests, fixtures and
// benchmarks.
//   nrbf-peer write JSON OUT     writes OUT from a JSON record ("-" reads standard input)
//   nrbf-peer read FILE          prints the record in FILE as one JSON object
//   nrbf-peer fixtures DIR       writes the committed test fixtures into DIR
//   nrbf-peer bench N            times N saves and loads, in memory and through a file
// The JSON object is the one savetool prints: the SaveData member names as keys, the claimed
// days as a number or one of the strings "NaN", "Infinity", "-Infinity", a null list as null.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Peer
{
    static readonly string[] IntMembers = {
        "savedInt", "wallChoosedSaved", "floorChoosedSaved", "windowChoosedSaved",
        "sofarChoosedSaved", "carpetChoosedSaved" };
    static readonly string[] ListMembers = {
        "savedList", "wallSavedList", "floorSavedList", "sofarSavedList", "carpetSavedList",
        "windowSavedList" };
    static readonly string[] Order = {
        "savedInt", "savedFloat", "savedList", "wallSavedList", "floorSavedList",
        "sofarSavedList", "carpetSavedList", "windowSavedList", "wallChoosedSaved",
        "floorChoosedSaved", "windowChoosedSaved", "sofarChoosedSaved", "carpetChoosedSaved" };

    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
            if (args.Length == 2 && args[0] == "read") return Read(args[1]);
            if (args.Length == 2 && args[0] == "fixtures") return Fixtures(args[1]);
            if (args.Length == 2 && args[0] == "bench") return Bench(int.Parse(args[1], CultureInfo.InvariantCulture));
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("nrbf-peer: " + e.GetType().Name + ": " + e.Message);
            return 1;
        }
        Console.Error.WriteLine("usage: nrbf-peer write JSON OUT | read FILE | fixtures DIR | bench N");
        return 2;
    }

    static FieldInfo Field(string name) { return typeof(SaveData).GetField(name); }

    static int Write(string jsonPath, string outPath)
    {
        string text = jsonPath == "-" ? Console.In.ReadToEnd() : File.ReadAllText(jsonPath);
        var obj = new Json(text).ParseObject();
        var data = new SaveData();
        foreach (var name in ListMembers) Field(name).SetValue(data, new List<int>());
        foreach (var pair in obj)
        {
            if (Array.IndexOf(IntMembers, pair.Key) >= 0)
                Field(pair.Key).SetValue(data, checked((int)(long)pair.Value));
            else if (pair.Key == "savedFloat")
                data.savedFloat = ToFloat(pair.Value);
            else if (Array.IndexOf(ListMembers, pair.Key) >= 0)
                Field(pair.Key).SetValue(data, ToList(pair.Value));
            else
                throw new InvalidDataException("unknown member " + pair.Key);
        }
        Save(data, outPath);
        return 0;
    }

    static float ToFloat(object v)
    {
        if (v is string)
        {
            switch ((string)v)
            {
                case "NaN": return float.NaN;
                case "Infinity": return float.PositiveInfinity;
                case "-Infinity": return float.NegativeInfinity;
            }
            throw new InvalidDataException("savedFloat: " + v);
        }
        if (v is long) return (float)(long)v;
        return (float)(double)v;
    }

    // A list built from a collection: a backing array of exactly its length, version 0,
    // and the shared empty array when empty.
    static List<int> ToList(object v)
    {
        if (v == null) return null;
        var items = new List<int>();
        foreach (var e in (List<object>)v) items.Add(checked((int)(long)e));
        return new List<int>(items.ToArray());
    }

    static void Save(SaveData data, string path)
    {
        using (var file = File.Create(path)) new BinaryFormatter().Serialize(file, data);
    }

    static int Read(string path)
    {
        object root;
        using (var file = File.OpenRead(path)) root = new BinaryFormatter().Deserialize(file);
        var data = root as SaveData;
        if (data == null) throw new InvalidDataException("root is " + (root == null ? "null" : root.GetType().FullName));
        Console.WriteLine(ToJson(data));
        return 0;
    }

    static string ToJson(SaveData data)
    {
        var sb = new StringBuilder("{");
        foreach (var name in Order)
        {
            if (sb.Length > 1) sb.Append(',');
            sb.Append('"').Append(name).Append("\":");
            object v = Field(name).GetValue(data);
            if (v is int) sb.Append(((int)v).ToString(CultureInfo.InvariantCulture));
            else if (v is float) sb.Append(FloatJson((float)v));
            else if (v == null) sb.Append("null");
            else sb.Append('[').Append(string.Join(",", ((List<int>)v).ConvertAll(i => i.ToString(CultureInfo.InvariantCulture)))).Append(']');
        }
        return sb.Append('}').ToString();
    }

    static string FloatJson(float f)
    {
        if (float.IsNaN(f)) return "\"NaN\"";
        if (float.IsPositiveInfinity(f)) return "\"Infinity\"";
        if (float.IsNegativeInfinity(f)) return "\"-Infinity\"";
        return f.ToString("R", CultureInfo.InvariantCulture);
    }

    static List<int> Grown(params int[] items)
    {
        // Added one by one, as the game does: the backing array grows past the count.
        var list = new List<int>();
        foreach (var i in items) list.Add(i);
        return list;
    }

    static SaveData Fresh()
    {
        var d = new SaveData();
        d.savedList = new List<int>(); d.wallSavedList = new List<int>(); d.floorSavedList = new List<int>();
        d.sofarSavedList = new List<int>(); d.carpetSavedList = new List<int>(); d.windowSavedList = new List<int>();
        return d;
    }

    static SaveData MidGame()
    {
        var d = new SaveData();
        d.savedInt = 135;
        d.savedFloat = 3;
        var levels = new List<int>();
        for (int i = 1; i <= 23; i++) levels.Add(i);
        d.savedList = levels;
        d.wallSavedList = Grown(0, 2);
        d.floorSavedList = Grown(0);
        d.sofarSavedList = Grown(0, 1);
        d.carpetSavedList = Grown(0);
        d.windowSavedList = Grown(0, 3);
        d.wallChoosedSaved = 2; d.floorChoosedSaved = 0; d.windowChoosedSaved = 3;
        d.sofarChoosedSaved = 1; d.carpetChoosedSaved = 0;
        return d;
    }

    static int Fixtures(string dir)
    {
        Directory.CreateDirectory(dir);
        Save(Fresh(), Path.Combine(dir, "fresh.dat"));
        Save(MidGame(), Path.Combine(dir, "midgame.dat"));

        var x = new SaveData();
        x.savedInt = int.MaxValue;
        x.savedFloat = 7;
        x.savedList = Grown(int.MinValue, int.MaxValue, -1, 0, 7, 7, 7);
        x.wallSavedList = Grown(-5);
        x.floorSavedList = Grown(1, 1);
        x.sofarSavedList = Grown(9, 8, 7, 6, 5);
        x.carpetSavedList = new List<int>();
        x.windowSavedList = Grown(3, 2);
        x.wallChoosedSaved = int.MinValue; x.floorChoosedSaved = -1; x.windowChoosedSaved = int.MaxValue;
        x.sofarChoosedSaved = 100; x.carpetChoosedSaved = 1;
        Save(x, Path.Combine(dir, "extremes.dat"));

        // Backing arrays longer than their lists: a large reserved capacity, and a list whose
        // array still holds stale entries past its count (what a list does on .NET after
        // RemoveAt, set here through the private fields).
        var b = Fresh();
        b.savedInt = 40;
        b.savedList = new List<int>(100); b.savedList.Add(1); b.savedList.Add(2);
        var stale = new List<int>();
        typeof(List<int>).GetField("_items", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(stale, new int[] { 4, 5, 6, 99, -99 });
        typeof(List<int>).GetField("_size", BindingFlags.NonPublic | BindingFlags.Instance).SetValue(stale, 3);
        b.floorSavedList = stale;
        var cleared = Grown(8, 9);
        cleared.Clear();
        b.carpetSavedList = cleared;
        Save(b, Path.Combine(dir, "backing-longer.dat"));

        var n = MidGame();
        n.windowSavedList = null;
        n.floorSavedList = null;
        Save(n, Path.Combine(dir, "null-list.dat"));

        var s = MidGame();
        s.windowSavedList = s.sofarSavedList;
        Save(s, Path.Combine(dir, "shared-list.dat"));

        var f = MidGame();
        f.savedFloat = float.NaN;
        Save(f, Path.Combine(dir, "nan-float.dat"));

        // A BinaryFormatter stream that is not a save record: its root is a bare list.
        using (var file = File.Create(Path.Combine(dir, "foreign-root.dat")))
            new BinaryFormatter().Serialize(file, Grown(1, 2, 3));

        // Streams BinaryFormatter reads as the mid-game record though they are not what it writes
        // by default: member types left out, and hand-bent copies of its own output.
        var typeless = new BinaryFormatter();
        typeless.TypeFormat = System.Runtime.Serialization.Formatters.FormatterTypeStyle.TypesWhenNeeded;
        using (var file = File.Create(Path.Combine(dir, "bent-typeless.dat"))) typeless.Serialize(file, MidGame());
        byte[] mid;
        using (var memory = new MemoryStream())
        {
            new BinaryFormatter().Serialize(memory, MidGame());
            mid = memory.ToArray();
        }
        const string full = "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
        File.WriteAllBytes(Path.Combine(dir, "bent-no-assembly.dat"), Renamed(mid, full, "System.Collections.Generic.List`1[[System.Int32]]"));
        File.WriteAllBytes(Path.Combine(dir, "bent-single-brackets.dat"), Renamed(mid, full, "System.Collections.Generic.List`1[System.Int32]"));
        var minor = (byte[])mid.Clone();
        minor[13] = 1;  // the header's minor version, after the record type, root, header id, major
        File.WriteAllBytes(Path.Combine(dir, "bent-minor-version.dat"), minor);
        var trailing = new byte[mid.Length + 8];
        mid.CopyTo(trailing, 0);
        for (int i = mid.Length; i < trailing.Length; ++i) trailing[i] = (byte)(i * 37);
        File.WriteAllBytes(Path.Combine(dir, "bent-trailing-bytes.dat"), trailing);
        return 0;
    }

    // Replaces every length-prefixed copy of one short string by another.
    static byte[] Renamed(byte[] stream, string from, string to)
    {
        var a = new List<byte> { (byte)from.Length }; a.AddRange(Encoding.UTF8.GetBytes(from));
        var b = new List<byte> { (byte)to.Length }; b.AddRange(Encoding.UTF8.GetBytes(to));
        var result = new List<byte>();
        for (int i = 0; i < stream.Length;)
        {
            bool match = i + a.Count <= stream.Length;
            for (int j = 0; match && j < a.Count; ++j) match = stream[i + j] == a[j];
            if (match) { result.AddRange(b); i += a.Count; }
            else result.Add(stream[i++]);
        }
        return result.ToArray();
    }

    // Prints the time of one operation in nanoseconds, for each of the four operations.
    static int Bench(int n)
    {
        var data = MidGame();
        var formatter = new BinaryFormatter();
        byte[] bytes;
        using (var m = new MemoryStream()) { formatter.Serialize(m, data); bytes = m.ToArray(); }
        string path = Path.Combine(Path.GetTempPath(), "nrbf-peer-bench-" + Process.GetCurrentProcess().Id + ".dat");

        Action save = () => { using (var m = new MemoryStream()) formatter.Serialize(m, data); };
        Action load = () => { using (var m = new MemoryStream(bytes)) formatter.Deserialize(m); };
        Action saveFile = () => { using (var file = File.Create(path)) formatter.Serialize(file, data); };
        Action loadFile = () => { using (var file = File.OpenRead(path)) formatter.Deserialize(file); };
        try
        {
            saveFile();
            Console.WriteLine("save_memory_ns " + Time(save, n));
            Console.WriteLine("load_memory_ns " + Time(load, n));
            Console.WriteLine("save_file_ns " + Time(saveFile, Math.Max(1, n / 10)));
            Console.WriteLine("load_file_ns " + Time(loadFile, Math.Max(1, n / 10)));
        }
        finally { File.Delete(path); }
        return 0;
    }

    static string Time(Action op, int n)
    {
        // Warm the JIT and the formatter's type caches before timing.
        for (int i = 0; i < Math.Min(n, 1000); i++) op();
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < n; i++) op();
        watch.Stop();
        return (watch.Elapsed.TotalMilliseconds * 1e6 / n).ToString("F1", CultureInfo.InvariantCulture);
    }
}

// Just enough JSON for one flat record: objects, arrays, numbers, strings, null.
class Json
{
    readonly string text;
    int pos;

    public Json(string text) { this.text = text; }

    public Dictionary<string, object> ParseObject()
    {
        var result = (Dictionary<string, object>)Value();
        Skip();
        if (pos != text.Length) throw Fail("trailing text");
        return result;
    }

    Exception Fail(string what) { return new InvalidDataException("JSON: " + what + " at " + pos); }

    void Skip() { while (pos < text.Length && char.IsWhiteSpace(text[pos])) pos++; }

    char Peek() { Skip(); if (pos >= text.Length) throw Fail("unexpected end"); return text[pos]; }

    void Expect(char c) { if (Peek() != c) throw Fail("expected " + c); pos++; }

    object Value()
    {
        char c = Peek();
        if (c == '{')
        {
            pos++;
            var obj = new Dictionary<string, object>();
            if (Peek() == '}') { pos++; return obj; }
            while (true)
            {
                string key = (string)Value();
                Expect(':');
                obj[key] = Value();
                if (Peek() == ',') { pos++; continue; }
                Expect('}');
                return obj;
            }
        }
        if (c == '[')
        {
            pos++;
            var list = new List<object>();
            if (Peek() == ']') { pos++; return list; }
            while (true)
            {
                list.Add(Value());
                if (Peek() == ',') { pos++; continue; }
                Expect(']');
                return list;
            }
        }
        if (c == '"')
        {
            int end = text.IndexOf('"', pos + 1);
            if (end < 0) throw Fail("unterminated string");
            string s = text.Substring(pos + 1, end - pos - 1);
            pos = end + 1;
            return s;
        }
        if (text.Substring(pos).StartsWith("null")) { pos += 4; return null; }
        int start = pos;
        while (pos < text.Length && "+-0123456789.eE".IndexOf(text[pos]) >= 0) pos++;
        string number = text.Substring(start, pos - start);
        if (number.Length == 0) throw Fail("unexpected character");
        long whole;
        if (long.TryParse(number, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out whole)) return whole;
        return double.Parse(number, NumberStyles.Float, CultureInfo.InvariantCulture);
    }
}
