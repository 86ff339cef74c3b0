// Checks EPUB books with EPUBCheck's library (Debian's epubcheck) in one
// Java run: its command line takes one book at a time and starts Java for
// each, seconds apiece.
//
//   java -cp /usr/share/java/epubcheck.jar epub_check.java BOOK...
//
// For each book its errors and warnings, each on a line that begins with
// the book's path, then "BOOK: ok" or "BOOK: N errors, M warnings". Exits 1
// when any book has an error or a warning.
import com.adobe.epubcheck.api.EpubCheck;
import com.adobe.epubcheck.util.DefaultReportImpl;
import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.PrintStream;

public class epub_check {
  public static void main(String[] books) throws Exception {
    PrintStream console = System.out;
    int failed = 0;
    for (String book : books) {
      // The report prints each message as it comes: kept, and only the
      // errors and warnings shown.
      ByteArrayOutputStream printed = new ByteArrayOutputStream();
      PrintStream capture = new PrintStream(printed, true, "UTF-8");
      System.setOut(capture);
      System.setErr(capture);
      DefaultReportImpl report = new DefaultReportImpl(book);
      new EpubCheck(new File(book), report).doValidate();
      capture.flush();
      System.setOut(console);
      System.setErr(console);
      int errors = report.getFatalErrorCount() + report.getErrorCount();
      int warnings = report.getWarningCount();
      for (String line : printed.toString("UTF-8").split("\n"))
        if (line.matches("^(FATAL|ERROR|WARNING)\\(.*"))
          console.println(book + ": " + line);
      console.println(book + ": " + (errors + warnings == 0 ? "ok"
          : errors + " errors, " + warnings + " warnings"));
      if (errors + warnings > 0)
        ++failed;
    }
    System.exit(failed > 0 ? 1 : 0);
  }
}
