-- std_logic levels U X 0 1 Z W L H - on a wire and a vector.
library ieee;
use ieee.std_logic_1164.all;
use ieee.numeric_std.all;

entity levels is
end entity;

architecture sim of levels is
  signal clk : std_logic := '0';
  signal s : std_logic;
  signal v : std_logic_vector(3 downto 0) := "UXZW";
  signal n : unsigned(7 downto 0) := (others => '0');
begin
  clk <= not clk after 5 ns when now < 200 ns else clk;
  process (clk)
    constant pattern : std_logic_vector(8 downto 0) := "UX01ZWLH-";
  begin
    if rising_edge(clk) then
      n <= n + 1;
      s <= pattern(to_integer(n) mod 9);
      v <= std_logic_vector(n(3 downto 0)) when n(4) = '1' else "LH-Z";
    end if;
  end process;
end architecture;
