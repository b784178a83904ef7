// A 20-bit counter over a million steps of 1 ns.
`timescale 1ns/1ns
module long;
  reg [19:0] n = 0;
  initial begin
    $dumpfile("long.vcd");
    $dumpvars(0, long);
    repeat (1000000) #1 n = n + 1;
    $finish;
  end
endmodule
